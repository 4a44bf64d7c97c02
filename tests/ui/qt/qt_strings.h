// The tests' short spellings of the program's own UTF-8 to QString conversion.
#pragma once

#include <QString>
#include <string_view>

#include "ui/qt/qt_text.h"

namespace oxl::test {

inline QString Q(std::string_view utf8) {
  return ui::qt::ToQt(utf8);
}
// For literals with accents, where the name says the text is UTF-8.
inline QString U(std::string_view utf8) {
  return ui::qt::ToQt(utf8);
}

}  // namespace oxl::test
