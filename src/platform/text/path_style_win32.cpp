/*
 * Makes the path helpers called without a style use "\" and recognise network roots.
 */
#include "platform/text/path.h"

namespace oxl::platform {

const PathStyle& NativePathStyle() {
  return kWindowsPathStyle;
}

}  // namespace oxl::platform
