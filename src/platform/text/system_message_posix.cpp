/*
 * Looks an error up in French and in the C locale, and returns the French text only when the two
 * differ.
 */
#include <locale.h>

#include <cstring>

#include "platform/text/system_message.h"

namespace oxl::platform {

std::string SystemFrenchMessage(const std::error_code& error) {
  if (error.category() != std::generic_category() && error.category() != std::system_category())
    return {};
  static const locale_t french = ::newlocale(LC_MESSAGES_MASK, "fr_FR.UTF-8", locale_t{});
  static const locale_t plain = ::newlocale(LC_MESSAGES_MASK, "C", locale_t{});
  if (french == locale_t{} || plain == locale_t{})
    return {};
  // Copied at once, because the next strerror_l call may overwrite the text it returned.
  const std::string text = ::strerror_l(error.value(), french);
  return text != ::strerror_l(error.value(), plain) ? text : std::string();
}

}  // namespace oxl::platform
