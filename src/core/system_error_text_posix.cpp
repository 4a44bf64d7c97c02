#include "core/errno_text.h"

namespace oxl::core {

// The platform's own numbers are errno values here.
std::string_view FrenchSystemErrorText(int error) {
  return FrenchErrnoText(error);
}

}  // namespace oxl::core
