// Upper-casing with the system's linguistic rules for the user's locale (LCMapStringEx), on
// UTF-16 text converted at this boundary, with an ASCII fast path: most path names are plain
// ASCII and the walk upper-cases every name it meets.
//
// Only well-formed runs of UTF-8 go through the system. Bytes that are not UTF-8 are copied as
// they are, so that such text still compares byte for byte instead of every such byte turning
// into the same replacement character.
#include <windows.h>

#include <string>

#include "platform/text/ascii_text.h"
#include "platform/text/text_case.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

namespace {

// Turkic locales map "i" to a dotted capital, so there plain ASCII upper-casing would be wrong
// and every text goes through the system.
bool AsciiUpperCaseIsPlain() {
  static const bool plain = [] {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0)
      return true;
    const std::wstring_view locale(name);
    const std::wstring_view language = locale.substr(0, locale.find(L'-'));
    return language != L"tr" && language != L"az";
  }();
  return plain;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one:
// overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      second_min = 0xA0;
    if (lead == 0xED)
      second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      second_min = 0x90;
    if (lead == 0xF4)
      second_max = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < second_min || byte(1) > second_max)
    return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  }
  return length;
}

// Upper-cases well-formed UTF-8 through the system; keeps the text when the system refuses it.
void AppendMappedRun(std::string_view run, std::string& out) {
  if (run.empty())
    return;
  if (AsciiUpperCaseIsPlain() && IsAscii(run)) {
    AppendAsciiUpper(run, out);
    return;
  }
  thread_local std::wstring wide;
  thread_local std::wstring upper;
  wide.clear();
  AppendWide(run, wide);
  constexpr DWORD kFlags = LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING;
  const int length = static_cast<int>(wide.size());
  // Upper-casing keeps the number of UTF-16 units; ask for the size only if it ever does not.
  upper.resize(wide.size());
  int written = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, wide.data(), length, upper.data(),
                                length, nullptr, nullptr, 0);
  if (written == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    const int needed = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, wide.data(), length,
                                       nullptr, 0, nullptr, nullptr, 0);
    upper.resize(static_cast<std::size_t>(needed > 0 ? needed : 0));
    written = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, wide.data(), length, upper.data(),
                              needed, nullptr, nullptr, 0);
  }
  if (written <= 0) {
    out.append(run);
    return;
  }
  AppendUtf8(std::wstring_view(upper.data(), static_cast<std::size_t>(written)), out);
}

}  // namespace

void AppendUpperCase(std::string_view text, std::string& out) {
  if (AsciiUpperCaseIsPlain() && IsAscii(text)) {
    AppendAsciiUpper(text, out);
    return;
  }
  std::size_t run_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = Utf8SequenceLength(text.substr(pos));
    if (length != 0) {
      pos += length;
      continue;
    }
    AppendMappedRun(text.substr(run_start, pos - run_start), out);
    out.push_back(text[pos]);
    run_start = ++pos;
  }
  AppendMappedRun(text.substr(run_start), out);
}

}  // namespace oxl::platform
