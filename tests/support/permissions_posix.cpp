#include "support/permissions_posix.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace oxl::test {

PermissionsApply::PermissionsApply() {
  header_.version = _LINUX_CAPABILITY_VERSION_3;
  header_.pid = 0;
  syscall(SYS_capget, &header_, saved_);
  __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
  lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  syscall(SYS_capset, &header_, lowered);
}

PermissionsApply::~PermissionsApply() {
  syscall(SYS_capset, &header_, saved_);
}

}  // namespace oxl::test
