/*
 * Constructor and destructor do nothing here, so entered_ keeps its initial false.
 */
#include "platform/fileops/command_thread.h"

namespace oxl::platform {

CommandThreadScope::CommandThreadScope() = default;
CommandThreadScope::~CommandThreadScope() = default;

}  // namespace oxl::platform
