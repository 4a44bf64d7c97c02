// Places and sizes of the window's controls, in pixels at 96 dots per inch (Qt scales them on
// denser screens). Positions are relative to the control's parent.
#pragma once

#include <QRect>
#include <QSize>

namespace oxl::ui::qt::layout {

inline constexpr QPoint kWindowPosition{269, 110};
inline constexpr QSize kClientSize{609, 339};
inline constexpr int kFontPointSize = 8;

inline constexpr int kPanelHeight = 57;
inline constexpr QRect kSelectButton{2, 0, 41, 25};
inline constexpr QPoint kFileLabel{48, 8};
inline constexpr QRect kFilterLabel{2, 40, 88, 13};
inline constexpr QRect kFilterEdit{96, 32, 153, 21};
inline constexpr QRect kSearchButton{256, 28, 75, 25};
inline constexpr QRect kCopyButton{352, 28, 73, 25};
inline constexpr QRect kDeleteButton{432, 28, 81, 25};
inline constexpr QRect kReplaceButton{520, 28, 81, 25};

inline constexpr int kStatusBarHeight = 19;
inline constexpr int kHintPanelWidth = 300;
inline constexpr int kCountPanelWidth = 100;

}  // namespace oxl::ui::qt::layout
