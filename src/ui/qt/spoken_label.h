// A label that a screen reader names by what it shows, and by what it is for while it shows
// nothing. Qt tells the accessibility bus each time the name changes, so that a reader can say
// the new count or source file when it comes.
#pragma once

#include <QLabel>
#include <string_view>

#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

inline void ShowSpoken(QLabel* label, const QString& text, std::string_view empty_name) {
  label->setText(text);
  const QString name = text.isEmpty() ? ToQt(empty_name) : text;
  if (label->accessibleName() != name)  // a reader says each change once
    label->setAccessibleName(name);
}

}  // namespace oxl::ui::qt
