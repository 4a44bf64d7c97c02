/*
 * Creates the form's child controls from the control table, keeps their handles by id, and scales
 * and lays them out when the DPI or the client area changes. Create must run first, as the later
 * steps look handles up in its map and measure with its font. A DPI change goes through ApplyDpi,
 * which replaces the font and moves the controls with fixed places, then LayOut, which stretches
 * the aligned ones. The hint, count and progress texts are stored whole, so that the status bar's
 * parts can be measured, and the hint cut afresh, whenever a width changes.
 */
#include "ui/win32/form_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/text/wide_text_win32.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_class.h"

namespace oxl::ui::win32 {

namespace {

// The window class carries the form's class name.
constexpr wchar_t kPanelClass[] = L"TPanel";
// The hint panel never shrinks below this while the progress part takes its room.
constexpr int kNarrowestHintPanel = 60;
// What the status bar leaves between a part's edges and its text, at 96 dpi.
constexpr int kPartTextMargins = 8;
// The font of the form: "MS Shell Dlg", 8 points.
constexpr wchar_t kFontFace[] = L"MS Shell Dlg";

// A panel only holds controls: it hands their notifications to the window.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
      // The root is the top-level window even when the panel sits inside another one. Its answer
      // is returned because the sender of a WM_NOTIFY may act on the result.
      return SendMessageW(GetAncestor(panel, GA_ROOT), message, wparam, lparam);
    default:
      return DefWindowProcW(panel, message, wparam, lparam);
  }
}

HFONT CreateFormFont(UINT dpi) {
  // A negative height asks for the height of the characters without internal leading, which is
  // what a point size means: 8 points give 11 pixels at 96 dpi and 16 at 144.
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
      // WS_EX_CONTROLPARENT lets Tab navigation go into the panel's own controls.
      return {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case Kind::kButton:
      return {WC_BUTTONW, BS_PUSHBUTTON, 0};
    case Kind::kAutoSizeLabel:
      return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case Kind::kEdit:
      return {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case Kind::kListView:
      // With LVS_OWNERDATA the list stores no rows and asks its parent for their contents; with
      // LVS_SHAREIMAGELISTS it does not destroy its image lists, which stay their owner's to free.
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE};
    case Kind::kStatusBar:
      // The two CCS styles stop the bar from sizing and placing itself, which leaves both to
      // LayOut.
      return {STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0};
  }
  return {WC_STATICW, 0, 0};
}

// `text` as it fits in `width` pixels in the font selected into `context`: whole, else up to the
// end of its last word that fits, then « … »; a first word too long for the room is cut inside.
std::wstring ShortenedToWidth(HDC context, const std::wstring& text, int width) {
  const auto extent = [context](const std::wstring& shown) {
    SIZE size{};
    GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &size);
    return static_cast<int>(size.cx);
  };
  if (extent(text) <= width)
    return text;
  const std::wstring ellipsis = L"\u2026";
  std::wstring best = ellipsis;
  // Tries the cut at each space in turn: "ab cd ef" gives "ab…", then "ab cd…", and the last one
  // that fits is kept. A text that begins with a space skips this loop and is cut by characters
  // below.
  for (std::size_t end = text.find(L' '); end != std::wstring::npos && end > 0;
       end = text.find(L' ', end + 1)) {
    const std::wstring candidate = text.substr(0, end) + ellipsis;
    if (extent(candidate) > width)
      break;
    best = candidate;
  }
  if (best != ellipsis)
    return best;
  for (std::size_t length = text.size(); length > 0; --length) {
    std::wstring candidate = text.substr(0, length) + ellipsis;
    if (extent(candidate) <= width)
      return candidate;
  }
  // Even one character was too wide, so the ellipsis stands alone, whether or not it fits.
  return ellipsis;
}

int DesignedHeight(layout::Control control, UINT dpi) {
  return Scale(layout::PlaceOf(control).rect.height, dpi);
}

}  // namespace

void FormControls::RegisterPanelClass(HINSTANCE instance) {
  RegisterWindowClass(instance, kPanelClass, PanelProc);
}

void FormControls::Create(HINSTANCE instance, HWND window, UINT dpi) {
  window_ = window;
  dpi_ = dpi;
  font_.reset(CreateFormFont(dpi_));
  for (const ControlRow& row : Controls()) {
    const WindowKind kind = KindOf(row.kind);
    const layout::Place& design = row.Place();
    // Places are relative to the parent, and at() throws if the parent is not in the map yet, so a
    // panel's row has to come before the rows of its children.
    const HWND parent = design.parent ? controls_.at(*design.parent) : window_;
    DWORD style = WS_CHILD | WS_VISIBLE | kind.style;
    if (design.tab_stop)
      style |= WS_TABSTOP;
    if (!row.enabled)
      style |= WS_DISABLED;
    const layout::Rect& rect = design.rect;
    const HWND control = CreateWindowExW(
        kind.ex_style, kind.window_class, platform::Wide(row.caption).c_str(), style,
        Scale(rect.x, dpi_), Scale(rect.y, dpi_), Scale(rect.width, dpi_), Scale(rect.height, dpi_),
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdentifierOf(row.id))), instance,
        nullptr);
    controls_[row.id] = control;
    // The control uses the font without owning it, so font_ has to outlive this use.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  }
}

// Windows destroys child windows with their parent, so only the handles are dropped here.
// Afterwards Handle gives null, and LayOut and ShowHintText return at once.
void FormControls::Forget() {
  controls_.clear();
  window_ = nullptr;
}

HWND FormControls::Handle(ControlId id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void FormControls::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  // The old font is kept alive until each control has been given the new one.
  OwnedFont old_font = std::move(font_);
  font_.reset(CreateFormFont(dpi_));
  for (const auto& [id, control] : controls_)
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
  old_font.reset();  // no control shows it any more

  for (const ControlRow& row : Controls()) {
    const layout::Place& design = row.Place();
    // A label's width comes from its text, so it is measured again in the new font instead of
    // scaled. Controls with an alignment are left to LayOut.
    if (row.kind == Kind::kAutoSizeLabel) {
      SizeLabelToText(row.id);
    } else if (design.align == layout::Align::kNone) {
      const layout::Rect& rect = design.rect;
      MoveWindow(controls_.at(row.id), Scale(rect.x, dpi_), Scale(rect.y, dpi_),
                 Scale(rect.width, dpi_), Scale(rect.height, dpi_), TRUE);
    }
  }
  // Measured afresh from the current text, as a width grown at the old DPI means nothing at the
  // new one.
  if (progress_width_ > 0)
    progress_width_ = static_cast<int>(TextExtent(controls_.at(kStatusBar1), progress_text_).cx) +
                      Scale(16, dpi_);
  SetStatusParts();
}

// Divides the bar by right edges, where -1 means up to the bar's end. It reads the bar's present
// width, so it has to run after the bar is resized, and it ends by fitting the hint to its new
// room.
void FormControls::SetStatusParts() const {
  const HWND status = controls_.at(kStatusBar1);
  RECT client;
  GetClientRect(status, &client);
  const int hint = Scale(layout::kHintPanelWidth, dpi_);
  if (progress_width_ == 0) {
    const int parts[] = {hint, -1};  // the count panel takes the rest
    SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    ShowHintText();
    return;
  }
  // The count and the progress show their whole texts: the work is what the user watches then,
  // so the hint panel gives up its room first, down to a narrow strip.
  const int count =
      std::max(Scale(layout::kCountPanelWidth, dpi_),
               static_cast<int>(TextExtent(status, count_text_).cx) + Scale(16, dpi_));
  // With a hint of 300, a count of 100 and a progress of 150, a bar of 500 gives the hint 250 and
  // edges at 250 and 350. A bar of 800 gives edges at 300 and 650, the count taking the surplus;
  // one of 250 gives 60 and 160, leaving the progress 90. The clamp needs a designed hint width of
  // at least kNarrowestHintPanel.
  const int hint_room = std::clamp(static_cast<int>(client.right) - count - progress_width_,
                                   Scale(kNarrowestHintPanel, dpi_), hint);
  const int parts[] = {
      hint_room, std::max(hint_room + count, static_cast<int>(client.right) - progress_width_), -1};
  SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  ShowHintText();
}

void FormControls::SetHintText(const std::wstring& text) {
  // Kept uncut, so that more of it shows again when the part widens.
  hint_text_ = text;
  ShowHintText();
}

void FormControls::ShowHintText() const {
  if (controls_.empty())
    return;  // the window is gone
  const HWND status = controls_.at(kStatusBar1);
  RECT part{};
  SendMessageW(status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  // The status bar draws a part's text inside its border, a few pixels in.
  const int room = static_cast<int>(part.right - part.left) - Scale(kPartTextMargins, dpi_);
  HDC context = GetDC(status);
  const HGDIOBJ previous = SelectObject(context, font_.get());
  const std::wstring shown = ShortenedToWidth(context, hint_text_, room);
  SelectObject(context, previous);
  ReleaseDC(status, context);
  SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

void FormControls::SetCountText(const std::wstring& text) {
  count_text_ = text;
  SendMessageW(controls_.at(kStatusBar1), SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(text.c_str()));
  // Without the progress the count already has the rest of the bar, so its text cannot move an
  // edge.
  if (progress_width_ > 0)
    SetStatusParts();
}

void FormControls::SetProgressText(const std::wstring& text) {
  const HWND status = controls_.at(kStatusBar1);
  const int before = progress_width_;
  progress_text_ = text;
  // The width only grows while text is shown: a text of 120 pixels gives 136 with the margin at 96
  // dpi, and a following one of 100 keeps 136. An empty text sets it back to 0, which removes the
  // part.
  progress_width_ = text.empty()
                        ? 0
                        : std::max(progress_width_,
                                   static_cast<int>(TextExtent(status, text).cx) + Scale(16, dpi_));
  if (progress_width_ != before)
    SetStatusParts();
  // Sent after SetStatusParts, since the third part does not exist before it.
  if (!text.empty())
    SendMessageW(status, SB_SETTEXTW, kProgressPart, reinterpret_cast<LPARAM>(text.c_str()));
}

SIZE FormControls::TextExtent(HWND control, const std::wstring& text) const {
  SIZE extent{0, 0};
  HDC context = GetDC(control);
  const HGDIOBJ previous = SelectObject(context, font_.get());
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return extent;
}

void FormControls::LayOut() const {
  if (controls_.empty())
    return;
  RECT client;
  GetClientRect(window_, &client);
  const int width = client.right;
  const int top = DesignedHeight(layout::Control::kPanel1, dpi_);
  const int bottom = DesignedHeight(layout::Control::kStatusBar1, dpi_);
  MoveWindow(controls_.at(kPanel1), 0, 0, width, top, TRUE);
  MoveWindow(controls_.at(kStatusBar1), 0, client.bottom - bottom, width, bottom, TRUE);
  // The list takes the height between the panel and the bar: a client height of 400 with 100 above
  // and 20 below leaves 280. In a window too low for both, it gets 0 rather than a negative
  // height.
  MoveWindow(controls_.at(kListView1), 0, top, width, std::max(0L, client.bottom - top - bottom),
             TRUE);
  SetStatusParts();
}

void FormControls::SizeLabelToText(ControlId id) const {
  const HWND label = controls_.at(id);
  const std::wstring text = WindowText(label);
  // Measured as the label draws it, with the last letter's overhang, so that it never loses it.
  RECT drawn{0, 0, 0, 0};
  HDC context = GetDC(label);
  const HGDIOBJ previous = SelectObject(context, font_.get());
  DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &drawn,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
  ABC last{};
  // A negative abcC is how far the glyph reaches past its advance width, so subtracting it widens
  // the box: 50 with -2 becomes 52. The call fails for fonts that are not TrueType, and the
  // measured width then stands.
  if (!text.empty() && GetCharABCWidthsW(context, text.back(), text.back(), &last) && last.abcC < 0)
    drawn.right -= last.abcC;
  SelectObject(context, previous);
  ReleaseDC(label, context);
  const SIZE extent{std::max(drawn.right, TextExtent(label, text).cx) + 1, drawn.bottom};
  const layout::Rect& rect = Control(id).Place().rect;
  MoveWindow(label, Scale(rect.x, dpi_), Scale(rect.y, dpi_), extent.cx,
             std::max<int>(extent.cy, Scale(rect.height, dpi_)), TRUE);
}

}  // namespace oxl::ui::win32
