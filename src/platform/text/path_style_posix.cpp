/*
 * Makes the path helpers called without a style split at "/" alone.
 */
#include "platform/text/path.h"

namespace oxl::platform {

const PathStyle& NativePathStyle() {
  return kPosixPathStyle;
}

}  // namespace oxl::platform
