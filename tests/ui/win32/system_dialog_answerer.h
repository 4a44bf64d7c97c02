// Helpers of the system dialog tests: what a person sees of a dialog, and a timer that answers
// the first dialog or menu that opens on this thread, inside its modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace oxl::test {

// What a person sees of a dialog box.
struct SeenDialog {
  std::wstring title;
  std::vector<std::wstring> texts;  // of the visible static and edit controls
  std::vector<int> buttons;         // ids of the visible push buttons
  std::vector<std::wstring> button_texts;
  LONG edit_style = 0;  // of the last edit control
  bool has_icon = false;
  HWND owner = nullptr;
  bool owner_enabled = true;
  int default_button = 0;  // what Enter presses
  int focused = 0;         // the id of the control with the keyboard focus
};

// The window class of dialog boxes, and of pop-up menus.
inline constexpr wchar_t kDialogClass[] = L"#32770";
inline constexpr wchar_t kMenuClass[] = L"#32768";

// The first visible window of `window_class` that this thread opened, or null.
HWND OpenWindowOfThisThread(const wchar_t* window_class);

// What a person sees of `dialog`, whose owner should be `owner`.
SeenDialog Look(HWND dialog, HWND owner);

// Runs `answer` on the first dialog (or menu) that opens on this thread while `open` runs.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(HWND dialog)> answer,
                          const wchar_t* window_class = kDialogClass)
      : answer_(std::move(answer)), window_class_(window_class) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~DialogAnswerer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Answered() const { return answered_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswerer* self = current_;
    if (self == nullptr || self->answered_)
      return;
    const HWND dialog = OpenWindowOfThisThread(self->window_class_);
    if (dialog == nullptr)
      return;
    self->answered_ = true;
    self->answer_(dialog);
  }

  static inline DialogAnswerer* current_ = nullptr;
  std::function<void(HWND)> answer_;
  const wchar_t* window_class_;
  UINT_PTR timer_ = 0;
  bool answered_ = false;
};

// Clicks the button of id `button`, or the one that shows `text`.
void Press(HWND dialog, int button);
void PressButtonTitled(HWND dialog, const std::wstring& text);

// True when one of `texts` holds `wanted`.
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& wanted);

}  // namespace oxl::test
