// The core keeps its texts and paths as UTF-8 bytes; Qt keeps them as QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace oxl::ui::qt {

inline QString ToQt(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string FromQt(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace oxl::ui::qt
