// The main window as its event handlers see it: what the commands see, plus the window's own
// dialogs and controls. The dialogs are here so that tests can answer them.
#pragma once

#include <optional>
#include <string>

#include "core/main_view.h"
#include "ui/long_work.h"

namespace oxl::ui {

class FormView : public core::MainView {
 public:
  // Writes the search root into the list's column caption.
  virtual void SetSearchRoot(const std::string& root) = 0;
  // Keeps the chosen source file and shows it in LabelFile.
  virtual void SetSourceFile(const std::string& path) = 0;
  // Switches the hints (tooltips and status panel 0) on or off for the whole program.
  virtual void SetHintsEnabled(bool enabled) = 0;

  // The folder picker titled `title`, opening on the folder `current` (may be empty); nothing
  // when the user cancels.
  virtual std::optional<std::string> PickFolder(const std::string& title,
                                                const std::string& current) = 0;
  // The file-open dialog, opening on `current` (may be empty); it returns links and shortcuts
  // as themselves. Nothing when the user cancels.
  virtual std::optional<std::string> PickSourceFile(const std::string& current) = 0;

  // The long work running now, kNone once it has ended: the window shows the controls that
  // cannot act meanwhile as disabled (ui/long_work.h), how to stop it beside its progress, and
  // the pointer of work going on. A view without controls has nothing to show.
  virtual void ShowLongWork(LongWork) {}
};

}  // namespace oxl::ui
