/*
 * Gives the program's own FileErrc values a std::error_category, so that one std::error_code can
 * carry either them or a system error.
 */
#include "platform/file_error.h"

#include <string>

namespace oxl::platform {

namespace {

// The names only identify the cases; what the user reads is core/error_reason.h's French.
class ProgramCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "oxl"; }
  std::string message(int value) const override {
    switch (static_cast<FileErrc>(value)) {
      case FileErrc::kNotARegularFile:
        return "not a regular file";
      case FileErrc::kRootNotRemovable:
        return "root not removable";
      case FileErrc::kOutsideTree:
        return "outside the tree";
      case FileErrc::kNowAFolder:
        return "now a folder";
      case FileErrc::kMountPoint:
        return "mount point";
      case FileErrc::kIsAFolder:
        return "is a folder";
    }
    // Reached only by a value with no case above: 99, say, would read "oxl error 99".
    return "oxl error " + std::to_string(value);
  }
};

}  // namespace

const std::error_category& ProgramErrorCategory() {
  // Error categories compare by address, so every code must refer to this one instance.
  static const ProgramCategory category;
  return category;
}

}  // namespace oxl::platform
