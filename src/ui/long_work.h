// What the window shows while long work runs: which controls can still act, and the status
// bar's progress part with the key that stops the work beside it. Both windows read it, so that
// they disable the same controls and say the same thing.
#pragma once

#include <string>

#include "core/texts.h"
#include "ui/form_layout.h"

namespace oxl::ui {

// The long work running now. A command started during a search (its list is the previous one)
// is the work that counts until it ends.
enum class LongWork { kNone, kSearch, kCommand };

// Whether `control` can act while `work` runs. A command yields to no handler, so nothing the
// user could click or type acts during it; a search lets the other controls act on the
// previous list, and only Chercher waits for its end.
constexpr bool CanActDuring(layout::Control control, LongWork work) {
  switch (work) {
    case LongWork::kNone:
      return true;
    case LongWork::kSearch:
      return control != layout::kBitBtnSearch;
    case LongWork::kCommand:
      return control == layout::kPanel1 || control == layout::kLabelFile ||
             control == layout::kLabel1 || control == layout::kStatusBar1;
  }
  return true;
}

// The progress part's text: the progress the work gave, with how to stop it while it runs. No
// progress, no part.
inline std::string ProgressPartText(const std::string& progress, LongWork work) {
  if (progress.empty() || work == LongWork::kNone)
    return progress;
  return progress + "   " + std::string(core::texts::kEscapeToStop);
}

}  // namespace oxl::ui
