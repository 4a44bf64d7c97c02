// FormIconesWindow for the people who read it another way: the controls' hints, shown as
// tooltips and in status panel 0, and what a screen reader says of each control.
#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::ui::win32 {

void FormIconesWindow::AddHints() {
  hints_.Create(instance_, window_,
                [this](const std::wstring& hint) { controls_.SetHintText(hint); });
  for (const ControlRow& row : Controls()) {
    if (!row.hint.empty())
      hints_.Add(controls_.Handle(row.id), platform::Wide(row.hint));
  }
  // The list's header is part of the list: same hint.
  hints_.Add(ListView_GetHeader(list_view_.Handle()), platform::Wide(Control(kListView1).hint));
}

void FormIconesWindow::NameControlsForReaders() {
  using core::texts::kSelectButtonHint;
  for (const ControlRow& row : Controls()) {
    ReaderNaming naming{ReaderRole::kLabel, {}, {}, {}};
    switch (row.kind) {
      case Kind::kPanel:
        continue;  // it only holds the others
      case Kind::kButton:
        // "..." says nothing read out loud: its hint is its name.
        naming = {ReaderRole::kButton,
                  row.id == kBitBtnSelect ? platform::Wide(kSelectButtonHint) : std::wstring(),
                  {},
                  {}};
        break;
      case Kind::kAutoSizeLabel:
        naming = {
            ReaderRole::kLabel,
            {},
            row.id == kLabelFile ? platform::Wide(core::texts::kNoSourceFileName) : std::wstring(),
            {}};
        break;
      case Kind::kEdit:
        naming = {ReaderRole::kEdit, platform::Wide(core::texts::kFilterLabel), {}, {}};
        break;
      case Kind::kListView:
        naming = {ReaderRole::kList, platform::Wide(core::texts::kListName), {}, {}};
        break;
      case Kind::kStatusBar:
        naming = {ReaderRole::kStatusBar,
                  {},
                  {},
                  {platform::Wide(core::texts::kHintPartName),
                   platform::Wide(core::texts::kCountPartName),
                   platform::Wide(core::texts::kProgressPartName)}};
        break;
    }
    NameForReaders(controls_.Handle(row.id), std::move(naming));
  }
  // The header shows the search root and a click on it chooses another.
  NameForReaders(ListView_GetHeader(list_view_.Handle()), {ReaderRole::kColumnHeader, {}, {}, {}});
}

}  // namespace oxl::ui::win32
