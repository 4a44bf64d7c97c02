#include "core/texts.h"
#include "platform/wide_text_win32.h"
#include "ui/win32/dialog_template.h"
#include "ui/win32/program_boxes.h"

namespace oxl::ui::win32 {

namespace {

using core::OverwriteAnswer;

enum : WORD { kIconId = 10, kQuestionId = 11, kYesToAllId = 20, kNoToAllId = 21 };

INT_PTR CALLBACK OverwriteBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageW(box, kIconId, STM_SETICON,
                          reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
      CentreOverOwner(box);
      return TRUE;  // the focus on "Oui", the default button
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDYES:
          EndDialog(box, static_cast<INT_PTR>(OverwriteAnswer::kYes));
          return TRUE;
        case kYesToAllId:
          EndDialog(box, static_cast<INT_PTR>(OverwriteAnswer::kYesToAll));
          return TRUE;
        case IDNO:
        case IDCANCEL:  // Échap or the close box
          EndDialog(box, static_cast<INT_PTR>(OverwriteAnswer::kNo));
          return TRUE;
        case kNoToAllId:
          EndDialog(box, static_cast<INT_PTR>(OverwriteAnswer::kNoToAll));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

core::OverwriteAnswer AskOverwriteBox(HWND owner, const std::wstring& question) {
  using Kind = DialogTemplate::Kind;
  using platform::Wide;
  namespace texts = core::texts;
  DialogTemplate box(Wide(texts::kOverwriteTitle), 300, 90);
  box.Add(Kind::kStatic, kIconId, SS_ICON, {10, 10, 30, 30}, L"");
  // Long paths wrap anywhere, as in an edit control, instead of running out of the box.
  box.Add(Kind::kStatic, kQuestionId, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, {40, 10, 290, 62},
          question);
  // The buttons in a row on the right, in the order of the answers.
  struct Button {
    WORD id;
    std::string_view text;
    short width;
  };
  const Button buttons[] = {{IDYES, texts::kYesButton, 50},
                            {kYesToAllId, texts::kYesToAllButton, 64},
                            {IDNO, texts::kNoButton, 50},
                            {kNoToAllId, texts::kNoToAllButton, 64}};
  short left = 300 - 10 - (50 + 64 + 50 + 64 + 3 * 4);
  for (const Button& button : buttons) {
    const DWORD style = (button.id == IDYES ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                        (button.id == IDYES ? WS_GROUP : 0);
    box.Add(Kind::kButton, button.id, style, {left, 70, left + button.width, 84},
            Wide(button.text));
    left = static_cast<short>(left + button.width + 4);
  }
  const INT_PTR answer = RunDialog(box, owner, OverwriteBoxProc, 0);
  if (answer < 0)
    return OverwriteAnswer::kNo;  // the box could not open: nothing is replaced
  return static_cast<OverwriteAnswer>(answer);
}

}  // namespace oxl::ui::win32
