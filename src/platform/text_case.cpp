/*
 * Finds a substring regardless of case by upper-casing both texts first; an empty filter matches
 * any text.
 */
#include "platform/text_case.h"

namespace oxl::platform {

bool AnsiContainsText(std::string_view text, std::string_view filter) {
  std::string upper_text;
  std::string upper_filter;
  AppendUpperCase(text, upper_text);
  AppendUpperCase(filter, upper_filter);
  return upper_text.find(upper_filter) != std::string::npos;
}

}  // namespace oxl::platform
