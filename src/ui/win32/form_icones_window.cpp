#include "ui/win32/form_icones_window.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "core/texts.h"
#include "platform/wide_text_win32.h"
#include "ui/win32/dpi.h"
#include "ui/win32/pictures.h"
#include "ui/win32/resource_ids.h"

namespace oxl::ui::win32 {

namespace {

// The window classes carry the form's class names.
constexpr wchar_t kWindowClass[] = L"TFormIcones";
constexpr wchar_t kPanelClass[] = L"TPanel";

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
// The font of the form: "MS Shell Dlg", 8 points.
constexpr wchar_t kFontFace[] = L"MS Shell Dlg";
// Longest path text the list header and the list hold.
constexpr int kTextBufferLength = 32768;
// How often a running walk lets the window handle its events. Often enough for the window to
// answer at once, seldom enough that a walk through many folders does not spend its time in
// the message queue.
constexpr ULONGLONG kPumpIntervalMilliseconds = 10;

// A panel only holds controls: it hands their notifications to the window.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
      return SendMessageW(GetAncestor(panel, GA_ROOT), message, wparam, lparam);
    default:
      return DefWindowProcW(panel, message, wparam, lparam);
  }
}

HFONT CreateFormFont(UINT dpi) {
  return CreateFontW(-MulDiv(layout::kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL,
                     FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
}

struct WindowKind {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

WindowKind KindOf(Kind kind) {
  switch (kind) {
    case Kind::kPanel:
      return {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case Kind::kButton:
      return {WC_BUTTONW, BS_PUSHBUTTON, 0};
    case Kind::kAutoSizeLabel:
      return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case Kind::kEdit:
      return {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case Kind::kListView:
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE};
    case Kind::kStatusBar:
      return {STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0};
  }
  return {WC_STATICW, 0, 0};
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

FormIconesWindow::FormIconesWindow(HINSTANCE instance, Dialogs& dialogs)
    : instance_(instance), dialogs_(dialogs) {
  form_.FoundList().SetObserver(this);
}

FormIconesWindow::~FormIconesWindow() {
  form_.FoundList().SetObserver(nullptr);
  if (window_ != nullptr)
    DestroyWindow(window_);
  DestroyPictures();
  if (font_ != nullptr)
    DeleteObject(font_);
}

void FormIconesWindow::RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW window{};
  if (GetClassInfoExW(instance, kWindowClass, &window))
    return;
  window.cbSize = sizeof window;
  window.lpfnWndProc = WindowProc;
  window.hInstance = instance;
  window.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL));
  window.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = kWindowClass;
  RegisterClassExW(&window);

  WNDCLASSEXW panel{};
  panel.cbSize = sizeof panel;
  panel.lpfnWndProc = PanelProc;
  panel.hInstance = instance;
  panel.hCursor = window.hCursor;
  panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);
}

bool FormIconesWindow::Create() {
  RegisterClasses(instance_);
  const SIZE design_outer = OuterSize({layout::kClientWidth, layout::kClientHeight}, kWindowStyle,
                                      kWindowExStyle, layout::kDesignDpi);
  CreateWindowExW(kWindowExStyle, kWindowClass, platform::Wide(core::texts::kWindowCaption).c_str(),
                  kWindowStyle, layout::kWindowLeft, layout::kWindowTop, design_outer.cx,
                  design_outer.cy, nullptr, nullptr, instance_, this);
  if (window_ == nullptr)
    return false;
  RunHandler([this] { form_.FormCreate(); });
  return true;
}

void FormIconesWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

HWND FormIconesWindow::ControlHandle(ControlId id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

LRESULT CALLBACK FormIconesWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormIconesWindow*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormIconesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->controls_.clear();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT FormIconesWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_TIMER:
      if (wparam == HintDisplay::kLeaveTimer)
        hints_.CheckMouseLeft();
      return 0;
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wparam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // Closing asks nothing and saves nothing; a running walk sees closing_ and stops.
      closing_ = true;
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      closing_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

void FormIconesWindow::CreateControls() {
  dpi_ = WindowDpi(window_);
  font_ = CreateFormFont(dpi_);

  for (const ControlSpec& place : Controls()) {
    const WindowKind kind = KindOf(place.kind);
    const layout::Place& design = place.Place();
    const HWND parent = design.parent ? controls_.at(*design.parent) : window_;
    DWORD style = WS_CHILD | WS_VISIBLE | kind.style;
    if (design.tab_stop)
      style |= WS_TABSTOP;
    if (!place.enabled)
      style |= WS_DISABLED;
    const layout::Rect& rect = design.rect;
    const HWND control = CreateWindowExW(
        kind.ex_style, kind.window_class, platform::Wide(place.caption).c_str(), style,
        Scale(rect.x, dpi_), Scale(rect.y, dpi_), Scale(rect.width, dpi_), Scale(rect.height, dpi_),
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdentifierOf(place.id))), instance_,
        nullptr);
    controls_[place.id] = control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  SetUpListView();

  hints_.Create(instance_, window_, controls_.at(kStatusBar1));
  for (const ControlSpec& place : Controls()) {
    if (!place.hint.empty())
      hints_.Add(controls_.at(place.id), platform::Wide(place.hint));
  }
  // The list's header is part of the list: same hint.
  hints_.Add(ListView_GetHeader(controls_.at(kListView1)),
             platform::Wide(Control(kListView1).hint));

  // The client area as designed, at the window's DPI.
  const SIZE outer =
      OuterSize({Scale(layout::kClientWidth, dpi_), Scale(layout::kClientHeight, dpi_)},
                kWindowStyle, kWindowExStyle, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyDpi(dpi_);
}

void FormIconesWindow::SetUpListView() {
  const HWND list = controls_.at(kListView1);
  ListView_SetExtendedListViewStyle(list,
                                    LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);

  // One column; its header shows image 1 (the folder) and the search root.
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
  column.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
  column.cx = Scale(layout::PlaceOf(layout::Control::kListView1).rect.width, dpi_);
  column.pszText = const_cast<wchar_t*>(L"");
  column.iImage = search::kFolderImage;
  ListView_InsertColumn(list, 0, &column);
  ShowFolderInHeader();

  // The column follows the list's width, scroll bar or not.
  SetWindowSubclass(list, ListViewProc, 0, reinterpret_cast<DWORD_PTR>(this));
  FitColumnToList();
}

LRESULT CALLBACK FormIconesWindow::ListViewProc(HWND list, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR self) {
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(list, ListViewProc, 0);
  const LRESULT result = DefSubclassProc(list, message, wparam, lparam);
  if (message == WM_SIZE)
    reinterpret_cast<FormIconesWindow*>(self)->FitColumnToList();
  return result;
}

// Said to the header itself, after every change of the column: some list views (Wine's) drop
// the column's image from the header item when its text changes.
void FormIconesWindow::ShowFolderInHeader() {
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  item.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
  item.iImage = search::kFolderImage;
  Header_SetItem(ListView_GetHeader(ControlHandle(kListView1)), 0, &item);
}

void FormIconesWindow::FitColumnToList() {
  const HWND list = ControlHandle(kListView1);
  RECT client;
  GetClientRect(list, &client);
  if (ListView_GetColumnWidth(list, 0) != client.right)
    ListView_SetColumnWidth(list, 0, client.right);
}

// ImageList1 for the list and its header, and the buttons' glyphs, at the scale of the window's
// DPI; the pictures they replace are released once nothing shows them.
void FormIconesWindow::ApplyPictures() {
  const int scale = PictureScale(dpi_);
  if (scale == picture_scale_)
    return;
  picture_scale_ = scale;
  const HIMAGELIST old_image_list1 = image_list1_;
  const std::vector<HIMAGELIST> old_glyphs = std::move(glyphs_);
  glyphs_.clear();

  image_list1_ = CreateImageList1(instance_, scale);
  const HWND list = controls_.at(kListView1);
  ListView_SetImageList(list, image_list1_, LVSIL_SMALL);
  // The header draws its image from its own image list, which not every list view sets.
  Header_SetImageList(ListView_GetHeader(list), image_list1_);
  for (const ControlSpec& place : Controls()) {
    if (place.glyph != 0) {
      glyphs_.push_back(CreateGlyphImageList(instance_, place.glyph, place.glyph_disabled, scale));
      AttachGlyph(controls_.at(place.id), glyphs_.back());
    }
  }
  for (HIMAGELIST glyphs : old_glyphs)
    ImageList_Destroy(glyphs);
  if (old_image_list1 != nullptr)
    ImageList_Destroy(old_image_list1);
}

void FormIconesWindow::DestroyPictures() {
  for (HIMAGELIST glyphs : glyphs_)
    ImageList_Destroy(glyphs);
  glyphs_.clear();
  if (image_list1_ != nullptr)
    ImageList_Destroy(image_list1_);
  image_list1_ = nullptr;
}

void FormIconesWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  ApplyPictures();
  const HFONT old_font = font_;
  font_ = CreateFormFont(dpi_);
  for (const auto& [id, control] : controls_)
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old_font != nullptr && old_font != font_)
    DeleteObject(old_font);

  for (const ControlSpec& place : Controls()) {
    if (place.kind == Kind::kAutoSizeLabel) {
      SizeLabelToText(place);
    } else if (place.Place().align == layout::Align::kNone) {
      const layout::Rect& rect = place.Place().rect;
      MoveWindow(controls_.at(place.id), Scale(rect.x, dpi_), Scale(rect.y, dpi_),
                 Scale(rect.width, dpi_), Scale(rect.height, dpi_), TRUE);
    }
  }
  const int parts[] = {Scale(layout::kHintPanelWidth, dpi_), -1};  // the count panel takes the rest
  SendMessageW(controls_.at(kStatusBar1), SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  hints_.Reposition();
  LayOut();
}

void FormIconesWindow::LayOut() {
  if (controls_.empty())
    return;
  RECT client;
  GetClientRect(window_, &client);
  const int width = client.right;
  const int top = Scale(layout::PlaceOf(layout::Control::kPanel1).rect.height, dpi_);
  const int bottom = Scale(layout::PlaceOf(layout::Control::kStatusBar1).rect.height, dpi_);
  MoveWindow(controls_.at(kPanel1), 0, 0, width, top, TRUE);
  MoveWindow(controls_.at(kStatusBar1), 0, client.bottom - bottom, width, bottom, TRUE);
  MoveWindow(controls_.at(kListView1), 0, top, width, std::max(0L, client.bottom - top - bottom),
             TRUE);
}

// Labels are as wide as their text in the window's font, at least as high as designed.
void FormIconesWindow::SizeLabelToText(const ControlSpec& place) {
  const HWND label = controls_.at(place.id);
  const std::wstring text = WindowText(label);
  SIZE extent{0, 0};
  HDC context = GetDC(label);
  const HGDIOBJ previous = SelectObject(context, font_);
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(label, context);
  const layout::Rect& rect = place.Place().rect;
  MoveWindow(label, Scale(rect.x, dpi_), Scale(rect.y, dpi_), extent.cx,
             std::max<int>(extent.cy, Scale(rect.height, dpi_)), TRUE);
}

template <typename Handler>
void FormIconesWindow::RunHandler(Handler handler) {
  last_pump_ = 0;  // a walk started by this handler lets events in at its first folder
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(error.what());
  } catch (...) {
    ShowError(std::string(core::texts::kUnexpectedError));
  }
}

void FormIconesWindow::OnCommand(int id, int code) {
  if (code != BN_CLICKED)
    return;
  switch (id - kFirstIdentifier) {
    case kBitBtnSelect:
      RunHandler([this] { form_.SelectFileExecute(); });
      break;
    case kBitBtnSearch:
      RunHandler([this] { form_.SearchExecute(); });
      break;
    case kBitBtnCopy:
      RunHandler([this] { form_.CopyFilesExecute(); });
      break;
    case kBitBtnDelete:
      RunHandler([this] { form_.DeleteFilesExecute(); });
      break;
    case kBitBtnReplace:
      RunHandler([this] { form_.ReplaceFilesExecute(); });
      break;
    default:
      break;  // IDOK and IDCANCEL from Enter and Escape: no default or cancel button
  }
}

LRESULT FormIconesWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(IdentifierOf(kListView1)))
    return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    case NM_DBLCLK:
      RunHandler([this] { form_.ListView1DblClick(); });
      return 0;
    case LVN_COLUMNCLICK:
      RunHandler([this] { form_.ListView1ColumnClick(); });
      return 0;
    default:
      return 0;
  }
}

// The virtual list asks for the rows it draws; they come straight from the found list.
void FormIconesWindow::FillDisplayInfo(NMLVDISPINFOW& info) const {
  LVITEMW& item = info.item;
  const search::FoundList& found = form_.FoundList();
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= found.Count())
    return;
  const search::FoundEntry& entry = found.At(static_cast<std::size_t>(item.iItem));
  if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::wstring text = platform::Wide(entry.path);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
  }
  if ((item.mask & LVIF_IMAGE) != 0)
    item.iImage = entry.image_index;
}

void FormIconesWindow::OnActivate(bool active) {
  if (!active) {
    focus_when_deactivated_ = GetFocus();
    return;
  }
  HWND focus = focus_when_deactivated_;
  if (focus == nullptr || !IsWindow(focus) || !IsWindowEnabled(focus) || !IsChild(window_, focus)) {
    focus = GetNextDlgTabItem(window_, nullptr, FALSE);  // the first in tab order: the list
  }
  if (focus != nullptr)
    SetFocus(focus);
}

void FormIconesWindow::Dispatch(MSG& message) {
  hints_.Track(message);
  if (window_ != nullptr && IsDialogMessageW(window_, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

HWND FormIconesWindow::ButtonOf(core::Command command) const {
  switch (command) {
    case core::Command::kSearch:
      return ControlHandle(kBitBtnSearch);
    case core::Command::kCopy:
      return ControlHandle(kBitBtnCopy);
    case core::Command::kDelete:
      return ControlHandle(kBitBtnDelete);
    case core::Command::kReplace:
      return ControlHandle(kBitBtnReplace);
  }
  return nullptr;
}

std::string FormIconesWindow::FilterText() const {
  return platform::Utf8(WindowText(ControlHandle(kEditFiltre)));
}

std::string FormIconesWindow::SearchRoot() const {
  std::wstring text(kTextBufferLength, L'\0');
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  column.cchTextMax = kTextBufferLength;
  if (!ListView_GetColumn(ControlHandle(kListView1), 0, &column))
    return {};
  return platform::Utf8(column.pszText);
}

std::string FormIconesWindow::SourceFile() const {
  return platform::Utf8(source_file_);
}

void FormIconesWindow::SetCountText(const std::string& text) {
  const std::wstring wide = platform::Wide(text);
  SendMessageW(ControlHandle(kStatusBar1), SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(wide.c_str()));
}

bool FormIconesWindow::CommandEnabled(core::Command command) const {
  return IsWindowEnabled(ButtonOf(command)) != FALSE;
}

void FormIconesWindow::SetCommandEnabled(core::Command command, bool enabled) {
  const HWND button = ButtonOf(command);
  if (button == nullptr)
    return;
  if (!enabled && GetFocus() == button)
    focus_to_restore_ = button;
  EnableWindow(button, enabled ? TRUE : FALSE);
  if (enabled && focus_to_restore_ == button) {
    focus_to_restore_ = nullptr;
    if (GetFocus() == nullptr && GetActiveWindow() == window_)
      SetFocus(button);
  }
}

void FormIconesWindow::ShowError(const std::string& message) {
  dialogs_.ShowError(window_, platform::Wide(message));
}

bool FormIconesWindow::ProcessPendingEvents() {
  const ULONGLONG now = GetTickCount64();
  if (!closing_ && now - last_pump_ >= kPumpIntervalMilliseconds) {
    last_pump_ = now;
    MSG message;
    while (!closing_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the main loop to see
        closing_ = true;
        break;
      }
      Dispatch(message);
    }
  }
  return !closing_;
}

std::optional<std::size_t> FormIconesWindow::FirstSelectedEntry() const {
  const int selected = ListView_GetNextItem(ControlHandle(kListView1), -1, LVNI_SELECTED);
  if (selected < 0)
    return std::nullopt;
  return static_cast<std::size_t>(selected);
}

bool FormIconesWindow::ConfirmOverwrite(const std::string& path) {
  return dialogs_.ConfirmOverwrite(window_, platform::Wide(path));
}

void FormIconesWindow::ReportFileError(const std::string& message) {
  dialogs_.ReportFileError(window_, platform::Wide(message));
}

void FormIconesWindow::SetSearchRoot(const std::string& root) {
  std::wstring text = platform::Wide(root);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  ListView_SetColumn(ControlHandle(kListView1), 0, &column);
  ShowFolderInHeader();
}

void FormIconesWindow::SetSourceFile(const std::string& path) {
  source_file_ = platform::Wide(path);
  SetWindowTextW(ControlHandle(kLabelFile), source_file_.c_str());
  SizeLabelToText(Control(kLabelFile));
}

void FormIconesWindow::SetHintsEnabled(bool enabled) {
  hints_.SetEnabled(enabled);
}

std::optional<std::string> FormIconesWindow::PickFolder(const std::string& title) {
  const std::optional<std::wstring> folder = dialogs_.PickFolder(window_, platform::Wide(title));
  if (!folder)
    return std::nullopt;
  return platform::Utf8(*folder);
}

std::optional<std::string> FormIconesWindow::PickSourceFile(const std::string& current) {
  const std::optional<std::wstring> file =
      dialogs_.PickSourceFile(window_, platform::Wide(current));
  if (!file)
    return std::nullopt;
  return platform::Utf8(*file);
}

void FormIconesWindow::FoundListReset() {
  const HWND list = ControlHandle(kListView1);
  if (list == nullptr)
    return;
  // A new list: nothing selected, shown from its top.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(list, -1);
  const int count = static_cast<int>(form_.FoundList().Count());
  ListView_SetItemCountEx(list, count, 0);
  if (count > 0)
    ListView_EnsureVisible(list, 0, FALSE);
  InvalidateRect(list, nullptr, TRUE);
}

void FormIconesWindow::FoundEntryChanged(std::size_t index) {
  const HWND list = ControlHandle(kListView1);
  if (list != nullptr)
    ListView_RedrawItems(list, static_cast<int>(index), static_cast<int>(index));
}

}  // namespace oxl::ui::win32
