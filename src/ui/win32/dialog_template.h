// A dialog box described in memory, as a resource script would describe it, so that the
// program's own boxes need no resource of their own and carry the program's texts as they stand.
// Sizes are in dialog units of the message-box font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace oxl::ui::win32 {

class DialogTemplate {
 public:
  // The predefined classes a control of the box may have.
  enum class Kind : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082 };

  DialogTemplate(const std::wstring& title, short width, short height);

  void Add(Kind kind, WORD id, DWORD style, RECT place, const std::wstring& text);

  // The template for DialogBoxIndirectParamW; valid while this object lives unchanged.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Push(DWORD value);
  void PushText(const std::wstring& text);
  void AlignToDword();

  std::vector<WORD> words_;
};

// Runs the box modal to `owner`, centred over it; `proc` sees `param` in WM_INITDIALOG.
INT_PTR RunDialog(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param);

// Centres `dialog` over its owner, inside the owner's monitor.
void CentreOverOwner(HWND dialog);

}  // namespace oxl::ui::win32
