// The texts a screen reader says of the Windows window beyond those every window shows
// (core/texts.h): the state of a found entry and the list header that holds the search root.
#pragma once

#include <string>

namespace oxl::ui::win32::reader_texts {

// The value of a row: whether the commands act on its entry.
inline constexpr wchar_t kEntryOn[] = L"activé";
inline constexpr wchar_t kEntryOff[] = L"désactivé";

// The list header's name: these words, then the search root it shows.
inline std::wstring HeaderName(const std::wstring& root) {
  return L"Dossier de recherche : " + root;
}
// What a click on the header does.
inline constexpr wchar_t kHeaderAction[] = L"Choisir le dossier de recherche";

}  // namespace oxl::ui::win32::reader_texts
