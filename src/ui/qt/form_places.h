// Where the form puts each control, and what it calls it, as the Linux window's files read it.
#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "ui/form_layout.h"

namespace oxl::ui::qt {

// A control's place as designed at 96 dpi; Qt scales it on denser screens.
inline QRect DesignedRect(layout::Control control) {
  const layout::Rect& rect = layout::PlaceOf(control).rect;
  return QRect(rect.x, rect.y, rect.width, rect.height);
}

// Every control carries its name in the form as its object name.
inline QString NameOf(layout::Control control) {
  const std::string_view name = layout::PlaceOf(control).name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace oxl::ui::qt
