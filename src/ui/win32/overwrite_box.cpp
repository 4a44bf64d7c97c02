#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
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
      // Enter, like Échap, replaces nothing: only a clear "Oui" does.
      SendMessageW(box, DM_SETDEFID, IDNO, 0);
      SetFocus(GetDlgItem(box, IDNO));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDYES:
        case IDNO:
        case kYesToAllId:
        case kNoToAllId:
          EndDialog(box, LOWORD(wparam));
          return TRUE;
        case IDCANCEL:  // Échap or the close box: stop, as Échap does everywhere else
          EndDialog(box, IDCANCEL);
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
    const DWORD style = (button.id == IDNO ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                        (button.id == IDYES ? WS_GROUP : 0);
    box.Add(Kind::kButton, button.id, style, {left, 70, left + button.width, 84},
            Wide(button.text));
    left = static_cast<short>(left + button.width + 4);
  }
  // The box ends with the id of the button pressed. Anything else, such as the 0 or -1 of a box
  // that could not open, replaces nothing.
  switch (RunDialog(box, owner, OverwriteBoxProc, 0)) {
    case IDYES:
      return OverwriteAnswer::kYes;
    case kYesToAllId:
      return OverwriteAnswer::kYesToAll;
    case kNoToAllId:
      return OverwriteAnswer::kNoToAll;
    case IDCANCEL:
      return OverwriteAnswer::kStop;
    default:
      return OverwriteAnswer::kNo;
  }
}

}  // namespace oxl::ui::win32
