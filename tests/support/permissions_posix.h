// Tests run as root, and root reads and writes every folder whatever its permission bits. For as
// long as a PermissionsApply lives, the calling thread gives up that override, so that
// permissions apply as they do for any user (the owner included).
#pragma once

#include <linux/capability.h>

namespace oxl::test {

class PermissionsApply {
 public:
  PermissionsApply();
  ~PermissionsApply();
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
};

}  // namespace oxl::test
