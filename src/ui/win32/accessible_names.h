// What a screen reader reads of the window's controls through Microsoft Active Accessibility:
// each control answers WM_GETOBJECT with an object that gives its name and role as a reader
// should say them (a button "..." by its hint, the filter by its label, the list's rows, each
// with whether it is switched off, and the status bar's parts one by one, the list header by the
// search root it shows), and hands the rest to the system's own object for it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace oxl::ui::win32 {

enum class ReaderRole {
  kButton,
  kLabel,
  kEdit,
  // The found list: each row's state is checked while its entry is on, and its value says
  // « activé » or « désactivé », as a list of check boxes reads.
  kList,
  kStatusBar,
  // The list's header, which shows the search root: named after it, and its default action
  // clicks it (the folder picker).
  kColumnHeader,
};

struct ReaderNaming {
  ReaderRole role;
  // The name, whatever the control shows; empty: the text it shows.
  std::wstring name;
  // The name while it shows no text.
  std::wstring empty_name;
  // The status bar's parts' names while they show no text, in order.
  std::vector<std::wstring> empty_part_names;
};

// Makes `control` answer readers as `naming` says, for as long as it lives.
void NameForReaders(HWND control, ReaderNaming naming);
// Tells readers that the name of `control`, or of its part `part` (from 0), has changed, so that
// they say the new one.
void AnnounceNameChange(HWND control);
void AnnouncePartNameChange(HWND control, int part);
// Tells readers that row `part` (from 0) of the list `control` was switched on or off.
void AnnouncePartStateChange(HWND control, int part);

}  // namespace oxl::ui::win32
