#include <cerrno>

#include "core/errno_text.h"

namespace oxl::core {

std::string_view FrenchPlatformErrnoText(int error) {
  switch (error) {
    case EDQUOT:
      return "quota d'espace disque dépassé";
    default:
      return {};
  }
}

// The platform's own numbers are errno values here.
std::string_view FrenchSystemErrorText(int error) {
  return FrenchErrnoText(error);
}

}  // namespace oxl::core
