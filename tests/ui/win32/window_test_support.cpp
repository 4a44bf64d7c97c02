/*
 * Drives the real main window through Windows messages while a scripted set of dialogs stands in
 * for the system's. A test action sends or posts messages to a control, and `Pump` then passes
 * whatever is queued to the window. When the window asks something, `ScriptedDialogs` records the
 * question and takes its answer from fields the test filled in earlier, so answers must be set
 * before the action that needs them. The reading helpers query the controls themselves, so tests
 * compare what the window really holds.
 */
#include "window_test_support.h"

#include <objbase.h>

#include <algorithm>
#include <iterator>

#include "platform/text/wide_text_win32.h"
#include "ui/win32/dpi.h"

namespace oxl::test {

namespace {

// Every window test runs on one thread set up as the program sets up its own.
class WindowEnvironment : public ::testing::Environment {
 public:
  // Control classes must be registered and COM started on this thread before a test creates its
  // window. Google Test runs this once, ahead of the first test.
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override { CoUninitialize(); }
};

// Registered during static initialisation, so it is in place before the tests run. Google Test
// takes ownership of the object and deletes it; the pointer is never read, hence the attribute.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word:
// (4, 30) gives 0x001E0004.
LPARAM PointParam(POINT point) {
  return MAKELPARAM(point.x, point.y);
}

}  // namespace

std::wstring W(const std::string& utf8) {
  return platform::Wide(utf8);
}

std::string U8(const std::wstring& wide) {
  return platform::Utf8(wide);
}

// The answer is not used up: every later call returns the same folder until the test changes it.
std::optional<std::wstring> ScriptedDialogs::PickFolder(HWND owner, const std::wstring& title,
                                                        const std::wstring& current) {
  owners.push_back(owner);
  folder_titles.push_back(title);
  folder_starts.push_back(current);
  return folder_answer;
}

std::optional<std::wstring> ScriptedDialogs::PickSourceFile(HWND owner,
                                                            const std::wstring& current) {
  owners.push_back(owner);
  file_dialog_starts.push_back(current);
  // Runs before `file_answer` is read, so the callback can still change the answer.
  if (while_file_dialog_open)
    while_file_dialog_open();
  return file_answer;
}

// Recorded before the real box opens, so a test that answers the box can already find the message
// in `errors`.
void ScriptedDialogs::ShowError(HWND owner, const std::wstring& message) {
  owners.push_back(owner);
  errors.push_back(message);
  if (real_boxes != nullptr)
    real_boxes->ShowError(owner, message);
}

// With `real_boxes` set, the user-style answer comes from the real box and `overwrite_answer` is
// ignored.
bool ScriptedDialogs::ConfirmOverwrite(HWND owner, const std::wstring& path) {
  owners.push_back(owner);
  overwrite_questions.push_back(path);
  if (real_boxes != nullptr)
    return real_boxes->ConfirmOverwrite(owner, path);
  return overwrite_answer;
}

void ScriptedDialogs::ReportFileError(HWND owner, const std::wstring& message) {
  owners.push_back(owner);
  file_errors.push_back(message);
  if (real_boxes != nullptr)
    real_boxes->ReportFileError(owner, message);
}

core::OverwriteAnswer ScriptedDialogs::AskOverwrite(HWND owner, const std::wstring& path) {
  owners.push_back(owner);
  four_answer_questions.push_back(path);
  // Called before the queue is looked at, so the callback may still add the answer to this very
  // question.
  if (while_asking_overwrite)
    while_asking_overwrite();
  if (real_boxes != nullptr)
    return real_boxes->AskOverwrite(owner, path);
  // `front` on an empty deque is undefined, so running out of answers has to be handled first.
  if (overwrite_answers.empty())
    return core::OverwriteAnswer::kNo;
  const core::OverwriteAnswer answer = overwrite_answers.front();
  overwrite_answers.pop_front();
  return answer;
}

void ScriptedDialogs::ShowFailureReport(HWND owner, const std::wstring& summary,
                                        const std::vector<std::wstring>& failures) {
  owners.push_back(owner);
  failure_reports.push_back({summary, failures});
  if (real_boxes != nullptr)
    real_boxes->ShowFailureReport(owner, summary, failures);
}

// Each choice serves one menu. It is an index into `items` and is returned unchecked, so the test
// must keep it below the item count.
std::optional<std::size_t> ScriptedDialogs::ChooseFromMenu(HWND owner, POINT where,
                                                           const std::vector<std::wstring>& items) {
  owners.push_back(owner);
  menus.push_back(items);
  menu_places.push_back(where);
  if (menu_choices.empty())
    return std::nullopt;
  const std::size_t choice = menu_choices.front();
  menu_choices.pop_front();
  return choice;
}

void WindowTest::SetUp() {
  ASSERT_TRUE(window.Create());
  Pump();
}

void WindowTest::ShowOnScreen() {
  window.Show(SW_SHOWNORMAL);
  Pump();
}

// Google Test calls this even when `SetUp` failed its assertion, so there may be no window to
// destroy.
void WindowTest::TearDown() {
  if (window.Handle() != nullptr)
    DestroyWindow(window.Handle());
  // The closed window asked the program to end; the next test starts afresh.
  MSG message;
  // The queue belongs to the thread and outlives the window. A WM_QUIT left in it would make the
  // next test's first `Pump` stop early.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT)
      DispatchMessageW(&message);
  }
}

UINT WindowTest::Dpi() const {
  return ui::win32::WindowDpi(Window());
}

// Scales from 96 dpi, rounding to nearest: 75 design pixels at 120 dpi are 93.75, giving 94.
int WindowTest::Scaled(int design_pixels) const {
  return MulDiv(design_pixels, static_cast<int>(Dpi()), 96);
}

void WindowTest::Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Taking WM_QUIT off the queue consumes it, so it is posted again for an outer message loop
      // to see. The return is needed too, or this loop would fetch the same message forever.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    window.Dispatch(message);
  }
}

// The sent click returns once the button has handled it; pumping then deals with anything it left
// in the queue.
void WindowTest::Click(ui::win32::ControlId button) {
  SendMessageW(Control(button), BM_CLICK, 0, 0);
  Pump();
}

void WindowTest::SetFilter(const std::string& text) {
  SendMessageW(Control(ui::win32::kEditFiltre), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(W(text).c_str()));
}

void WindowTest::Search(const std::string& filter) {
  SetFilter(filter);
  Click(ui::win32::kBitBtnSearch);
}

void WindowTest::ChooseSource(const std::string& path) {
  // Must come before the click, which opens the dialog and reads the answer. The path stays set
  // for later file dialogs.
  dialogs.file_answer = W(path);
  Click(ui::win32::kBitBtnSelect);
}

void WindowTest::DoubleClickRow(int row) {
  const HWND list = Control(ui::win32::kListView1);
  RECT rect{};
  // LVM_GETITEMRECT reads `left` as the part wanted, then overwrites the whole rectangle with the
  // result.
  rect.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&rect)));
  const POINT point{rect.left + 4, (rect.top + rect.bottom) / 2};
  // The first click's selection, as the list makes it.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // The call before this one used index -1, meaning all rows, so that this row ends up as the only
  // one selected.
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(point));
  SendMessageW(list, WM_LBUTTONUP, 0, PointParam(point));
  Pump();
}

void WindowTest::ClickHeader() {
  const HWND header = ListView_GetHeader(Control(ui::win32::kListView1));
  RECT item{};
  ASSERT_TRUE(Header_GetItemRect(header, 0, &item));
  // The middle of the header item keeps clear of the divider at its edge, where a press would
  // start resizing the column.
  const POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(point));
  SendMessageW(header, WM_LBUTTONUP, 0, PointParam(point));
  Pump();
}

int WindowTest::RowCount() const {
  return ListView_GetItemCount(Control(ui::win32::kListView1));
}

std::string WindowTest::RowText(int row) const {
  std::wstring text(1024, L'\0');
  ListView_GetItemText(Control(ui::win32::kListView1), row, 0, text.data(),
                       static_cast<int>(text.size()));
  // Going through `c_str` stops at the terminator; converting `text` itself would keep all the
  // padding zeros. Text beyond 1023 characters is cut.
  return U8(text.c_str());
}

// The structure starts zeroed, so a row the list cannot find reads as image 0.
int WindowTest::RowImage(int row) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  ListView_GetItem(Control(ui::win32::kListView1), &item);
  return item.iImage;
}

std::string WindowTest::HeaderText() const {
  std::wstring text(1024, L'\0');
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  column.cchTextMax = static_cast<int>(text.size());
  ListView_GetColumn(Control(ui::win32::kListView1), 0, &column);
  return U8(column.pszText);
}

std::string WindowTest::StatusText(int panel) const {
  const HWND status = Control(ui::win32::kStatusBar1);
  const LRESULT length = SendMessageW(status, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0);
  // The low word of the reply is the length and the high word the drawing style. One more
  // character makes room for the terminator, so a 7-character text gets 8.
  std::wstring text(static_cast<std::size_t>(LOWORD(length)) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(panel),
               reinterpret_cast<LPARAM>(text.data()));
  return U8(text.c_str());
}

int WindowTest::StatusPartCount() const {
  return static_cast<int>(SendMessageW(Control(ui::win32::kStatusBar1), SB_GETPARTS, 0, 0));
}

void WindowTest::HoverOver(ui::win32::ControlId id) {
  const HWND control = Control(id);
  // The mouse message goes where Windows sends it: a disabled control's go to its parent.
  const HWND receiver = IsWindowEnabled(control) ? control : GetParent(control);
  RECT place;
  GetWindowRect(control, &place);
  POINT point{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ScreenToClient(receiver, &point);
  // Posted rather than sent, so the message passes through `window.Dispatch` like real input. The
  // actual cursor does not move.
  PostMessageW(receiver, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
  Pump();
}

// The key state is changed for this thread only, and must stay changed until `Pump` has handled
// the posted messages; restoring it sooner would hide the held key from the handlers.
void WindowTest::PressKey(HWND control, WORD key, WORD held) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  BYTE before[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(before));
  if (held != 0)
    keys[held] = 0x80;
  SetKeyboardState(keys);
  const bool system = key == VK_F10;
  PostMessageW(control, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
  // The low bits give a repeat count of 1; the two top bits say the key was down and is now being
  // released.
  PostMessageW(control, system ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001);
  Pump();
  SetKeyboardState(before);
}

std::string WindowTest::Text(ui::win32::ControlId id) const {
  const HWND control = Control(id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  return U8(text.c_str());
}

bool WindowTest::Enabled(ui::win32::ControlId id) const {
  return IsWindowEnabled(Control(id)) != FALSE;
}

RECT WindowTest::PlaceOf(ui::win32::ControlId id) const {
  const HWND control = Control(id);
  RECT rect;
  GetWindowRect(control, &rect);
  // A null source window means screen coordinates. The rectangle is passed as two points, its
  // top-left and bottom-right corners, so both are converted.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace oxl::test
