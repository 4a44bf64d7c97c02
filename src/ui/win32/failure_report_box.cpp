#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/dialog_template.h"
#include "ui/win32/program_boxes.h"

namespace oxl::ui::win32 {

namespace {

enum : WORD { kIconId = 10, kSummaryId = 11, kLinesId = 12 };

INT_PTR CALLBACK FailureReportProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SendDlgItemMessageW(box, kIconId, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
      // Set here rather than in the template, which holds no more than a short text.
      const HWND lines = GetDlgItem(box, kLinesId);
      SendMessageW(lines, EM_SETLIMITTEXT, 0, 0);
      SetWindowTextW(lines, reinterpret_cast<const wchar_t*>(lparam));
      CentreOverOwner(box);
      MessageBeep(MB_ICONERROR);
      // OK has the focus, so that Entrée closes the box and the lines are not all selected.
      SetFocus(GetDlgItem(box, IDOK));
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(box, IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowFailureReportBox(HWND owner, const std::wstring& summary, const std::wstring& lines) {
  using Kind = DialogTemplate::Kind;
  DialogTemplate box(platform::Wide(core::texts::kErrorTitle), 340, 170);
  box.Add(Kind::kStatic, kIconId, SS_ICON, {10, 10, 30, 30}, L"");
  box.Add(Kind::kStatic, kSummaryId, SS_LEFT | SS_NOPREFIX, {40, 14, 330, 30}, summary);
  // Long lines wrap, so that each failure's reason is in sight; a copy keeps them whole.
  box.Add(
      Kind::kEdit, kLinesId,
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
      {10, 36, 330, 144}, L"");
  box.Add(Kind::kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {270, 150, 330, 164},
          platform::Wide(core::texts::kOkButton));
  RunDialog(box, owner, FailureReportProc, reinterpret_cast<LPARAM>(lines.c_str()));
}

}  // namespace oxl::ui::win32
