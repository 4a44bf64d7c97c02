// The Linux window's status bar: the hint, the count and the progress part, placed so that the
// work's texts show whole while it runs.
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>

#include "core/texts.h"
#include "ui/form_layout.h"
#include "ui/qt/elided_text.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/form_places.h"
#include "ui/qt/spoken_label.h"

namespace oxl::ui::qt {

namespace {

using layout::Control;

// The hint panel never shrinks below this while the progress part takes its room.
constexpr int kNarrowestHintPanel = 60;

}  // namespace

void FormIcones::CreateStatusBar() {
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(NameOf(Control::kStatusBar1));
  status_bar_->setFixedHeight(StatusBarHeight());
  status_bar_->setSizeGripEnabled(true);
  // Two fixed panels at the left, as the form has them; they are not items of the bar's own
  // layout, which would move them and hide them behind its messages.
  auto make_panel = [this](const char* name, int x, int width) {
    auto* panel = new QLabel(status_bar_);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setGeometry(x, 0, width, StatusBarHeight());
    return panel;
  };
  hint_panel_ = make_panel("StatusPanel0", 0, layout::kHintPanelWidth);
  count_panel_ = make_panel("StatusPanel1", layout::kHintPanelWidth, layout::kCountPanelWidth);
  progress_panel_ = make_panel("StatusPanel2", layout::kHintPanelWidth + layout::kCountPanelWidth,
                               layout::kCountPanelWidth);
  ShowSpoken(hint_panel_, QString(), core::texts::kHintPartName);
  ShowSpoken(count_panel_, QString(), core::texts::kCountPartName);
  ShowSpoken(progress_panel_, QString(), core::texts::kProgressPartName);
  progress_panel_->hide();
  setStatusBar(status_bar_);
}

void FormIcones::PlaceStatusPanels() {
  // As in a native status bar, the last panel reaches the bar's right end (short of the size
  // grip), so that a long text is not cut; it is never narrower than the count's width.
  const int grip = status_bar_->isSizeGripEnabled() ? StatusBarHeight() : 0;
  const int room = status_bar_->width() - grip;
  const int height = StatusBarHeight();
  if (progress_panel_->isHidden()) {
    progress_width_ = 0;
    hint_panel_->setGeometry(0, 0, layout::kHintPanelWidth, height);
    count_panel_->setGeometry(layout::kHintPanelWidth, 0,
                              std::max(layout::kCountPanelWidth, room - layout::kHintPanelWidth),
                              height);
    FitHintToPanel();
    return;
  }
  // The progress part comes right of the count, and both show their whole texts: the work is
  // what the user watches then, so the hints give up their room first. The part only grows
  // during the work, so that it does not jump at each update.
  const auto fitting = [](const QLabel* panel) {
    return panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() +
           2 * panel->indent() + 4;
  };
  const int count_width = std::max(layout::kCountPanelWidth, fitting(count_panel_));
  progress_width_ = std::max({progress_width_, layout::kCountPanelWidth, fitting(progress_panel_)});
  const int hint_width = std::clamp(room - count_width - progress_width_, kNarrowestHintPanel,
                                    layout::kHintPanelWidth);
  hint_panel_->setGeometry(0, 0, hint_width, height);
  count_panel_->setGeometry(hint_width, 0, count_width, height);
  progress_panel_->setGeometry(hint_width + count_width, 0,
                               std::max(progress_width_, room - hint_width - count_width), height);
  FitHintToPanel();
}

void FormIcones::ShowHint(const QString& hint) {
  hint_text_ = hint;
  ShowSpoken(hint_panel_, hint_text_, core::texts::kHintPartName);  // read out whole
  FitHintToPanel();
}

void FormIcones::FitHintToPanel() {
  // The panel narrows while the work's progress shows: the hint then ends after a whole word,
  // with « … », rather than cut in a word at the panel's edge.
  const int width = hint_panel_->contentsRect().width() - hint_panel_->indent();
  hint_panel_->setText(ElidedWords(hint_text_, hint_panel_->fontMetrics(), width));
}

int FormIcones::StatusBarHeight() {
  return DesignedRect(Control::kStatusBar1).height();
}

bool FormIcones::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The hint of the control under the mouse goes to panel 0; the count in panel 1 stays.
    ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

}  // namespace oxl::ui::qt
