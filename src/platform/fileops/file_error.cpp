#include "platform/fileops/file_error.h"

#include <string>

namespace oxl::platform {

namespace {

// The category only tells the program's own cases apart; what the user reads is
// core/error_reason.h's French.
class ProgramCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "oxl"; }
  std::string message(int value) const override { return "oxl " + std::to_string(value); }
};

}  // namespace

const std::error_category& ProgramErrorCategory() {
  static const ProgramCategory category;
  return category;
}

}  // namespace oxl::platform
