#include "ui/win32/accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

#include <memory>
#include <utility>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/control_reading.h"

namespace oxl::ui::win32 {

namespace {

// Together with ReaderProc this identifies the subclass on a window, so setting and removing it
// must use the same value.
constexpr UINT_PTR kSubclassId = 0x0A11;

// Passes the length, so embedded nulls are kept and an empty string gives an empty BSTR, not a
// null one. The receiver frees it with SysFreeString.
BSTR Bstr(const std::wstring& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The object of one control: its own answers for names, roles and parts, the system's object
// for the control for everything else.
class ReaderObject final : public IAccessible {
 public:
  // Takes over the caller's reference to `system`, which may be null, and releases it in the
  // destructor. The naming is copied because a reader may keep this object after the subclass has
  // deleted its own.
  ReaderObject(HWND control, const ReaderNaming& naming, IAccessible* system)
      : control_(control), naming_(naming), system_(system) {}
  ~ReaderObject() {
    if (system_ != nullptr)
      system_->Release();
  }
  ReaderObject(const ReaderObject&) = delete;
  ReaderObject& operator=(const ReaderObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    // A pointer handed out counts as a new reference, which the receiver must release.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
      delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers call the interface directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (system_ != nullptr)
      return system_->get_accParent(parent);
    *parent = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = PartCount();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;  // the parts are plain elements of this object
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child)) {
      *name = Bstr(OwnName());
      return S_OK;
    }
    const int part = PartOf(child);
    if (part < 0)
      return E_INVALIDARG;
    *name = Bstr(PartName(part));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsSelf(child) && naming_.role == ReaderRole::kEdit) {
      *value = Bstr(WindowText(control_));  // the filter typed so far
      return S_OK;
    }
    if (naming_.role == ReaderRole::kList && PartOf(child) >= 0) {
      *value = Bstr(platform::Wide(RowSwitchedOff(control_, PartOf(child))
                                       ? core::texts::kInactiveEntryDescription
                                       : core::texts::kActiveEntryValue));
      return S_OK;
    }
    *value = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Forward(child, &IAccessible::get_accDescription, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    VariantInit(role);
    role->vt = VT_I4;
    if (IsSelf(child)) {
      role->lVal = OwnRole();
      return S_OK;
    }
    if (PartOf(child) < 0)
      return E_INVALIDARG;
    role->lVal = naming_.role == ReaderRole::kList ? ROLE_SYSTEM_LISTITEM : ROLE_SYSTEM_STATICTEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (IsSelf(child) && system_ != nullptr)
      return system_->get_accState(child, state);
    const int part = PartOf(child);
    if (part < 0)
      return E_INVALIDARG;
    VariantInit(state);
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_READONLY;
    if (naming_.role != ReaderRole::kList)
      return S_OK;
    if ((SendMessageW(control_, LVM_GETITEMSTATE, static_cast<WPARAM>(part), LVIS_SELECTED) &
         LVIS_SELECTED) != 0)
      state->lVal |= STATE_SYSTEM_SELECTED;
    // Checked while the commands act on the entry, as a list of check boxes says it.
    if (!RowSwitchedOff(control_, part))
      state->lVal |= STATE_SYSTEM_CHECKED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return Forward(child, &IAccessible::get_accHelp, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (IsSelf(child) && system_ != nullptr)
      return system_->get_accHelpTopic(file, child, topic);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Forward(child, &IAccessible::get_accKeyboardShortcut, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (system_ != nullptr)
      return system_->get_accFocus(focus);
    VariantInit(focus);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (system_ != nullptr)
      return system_->get_accSelection(selection);
    VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (IsSelf(child) && naming_.role == ReaderRole::kColumnHeader) {
      *action = Bstr(platform::Wide(core::texts::kRootHeaderAction));
      return S_OK;
    }
    return Forward(child, &IAccessible::get_accDefaultAction, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (IsSelf(child) && system_ != nullptr)
      return system_->accSelect(flags, child);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    RECT rect{};
    if (IsSelf(child)) {
      GetWindowRect(control_, &rect);
    } else {
      const int part = PartOf(child);
      if (part < 0)
        return E_INVALIDARG;
      if (naming_.role == ReaderRole::kList) {
        rect.left = LVIR_BOUNDS;
        SendMessageW(control_, LVM_GETITEMRECT, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(&rect));
      } else {
        SendMessageW(control_, SB_GETRECT, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(&rect));
      }
      MapWindowPoints(control_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (system_ != nullptr)
      return system_->accNavigate(direction, start, end);
    VariantInit(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (system_ != nullptr)
      return system_->accHitTest(x, y, child);
    VariantInit(child);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (IsSelf(child) && naming_.role == ReaderRole::kButton) {
      if (!IsWindowEnabled(control_))
        return E_FAIL;
      PostMessageW(control_, BM_CLICK, 0, 0);  // the reader's call returns before the work
      return S_OK;
    }
    if (IsSelf(child) && naming_.role == ReaderRole::kColumnHeader) {
      ClickHeader(control_);
      return S_OK;
    }
    if (IsSelf(child) && system_ != nullptr)
      return system_->accDoDefaultAction(child);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Shared by the getters that return one string: `getter` is the IAccessible method to call on
  // the system's object. Without that object, or for a valid row or part, the answer is S_FALSE
  // with a null string, meaning there is nothing to say; other identifiers give E_INVALIDARG.
  template <typename Getter>
  HRESULT Forward(VARIANT child, Getter getter, BSTR* text) {
    *text = nullptr;
    if (IsSelf(child) && system_ != nullptr)
      return (system_->*getter)(child, text);
    return IsSelf(child) || PartOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
  }

  std::wstring OwnName() const {
    if (!naming_.name.empty())
      return naming_.name;
    if (naming_.role == ReaderRole::kStatusBar)
      return {};  // its parts are read one by one
    if (naming_.role == ReaderRole::kColumnHeader)
      return platform::Wide(core::texts::kRootHeaderName) + HeaderText(control_);
    const std::wstring text = WindowText(control_);
    return text.empty() ? naming_.empty_name : text;
  }
  LONG OwnRole() const {
    switch (naming_.role) {
      case ReaderRole::kButton:
        return ROLE_SYSTEM_PUSHBUTTON;
      case ReaderRole::kLabel:
        return ROLE_SYSTEM_STATICTEXT;
      case ReaderRole::kEdit:
        return ROLE_SYSTEM_TEXT;
      case ReaderRole::kList:
        return ROLE_SYSTEM_LIST;
      case ReaderRole::kStatusBar:
        return ROLE_SYSTEM_STATUSBAR;
      case ReaderRole::kColumnHeader:
        return ROLE_SYSTEM_COLUMNHEADER;
    }
    return ROLE_SYSTEM_CLIENT;
  }
  LONG PartCount() const {
    if (naming_.role == ReaderRole::kList)
      return static_cast<LONG>(SendMessageW(control_, LVM_GETITEMCOUNT, 0, 0));
    if (naming_.role == ReaderRole::kStatusBar)
      return static_cast<LONG>(SendMessageW(control_, SB_GETPARTS, 0, 0));
    return 0;
  }
  // The part a child identifier names, from 0; -1 for none.
  int PartOf(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > PartCount())
      return -1;
    return static_cast<int>(child.lVal - 1);
  }
  std::wstring PartName(int part) const {
    if (naming_.role == ReaderRole::kList)
      return ListRowText(control_, part);
    const std::wstring text = StatusPartText(control_, part);
    if (!text.empty() || static_cast<std::size_t>(part) >= naming_.empty_part_names.size())
      return text;
    return naming_.empty_part_names[static_cast<std::size_t>(part)];
  }

  // Starts at 1 for the code that creates the object, which must release it once.
  LONG references_ = 1;
  HWND control_;
  ReaderNaming naming_;
  IAccessible* system_;
};

LRESULT CALLBACK ReaderProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                            DWORD_PTR data) {
  auto* naming = reinterpret_cast<ReaderNaming*>(data);
  switch (message) {
    case WM_GETOBJECT:
      // Compared as 32 bits because OBJID_CLIENT is negative and the sign extension of `lparam`
      // can differ in a 64-bit process.
      if (static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
        IAccessible* system = nullptr;
        // On failure the object is still built, with a null system object, and answers what it can
        // by itself.
        if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&system))))
          system = nullptr;
        auto* object = new ReaderObject(control, *naming, system);
        const LRESULT result = LresultFromObject(IID_IAccessible, wparam, object);
        // Drops the creator's reference. LresultFromObject holds what it needs for the reader, so
        // the object goes when the reader lets go of it, or at once if that call failed.
        object->Release();
        return result;
      }
      break;
    case WM_NCDESTROY:
      // The last message a window gets, so the naming can be deleted here. The subclass is removed
      // first so that no later call receives the freed pointer; the message still goes on to the
      // next procedure, which does not use it.
      RemoveWindowSubclass(control, ReaderProc, id);
      delete naming;
      break;
    default:
      break;
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

// Ownership passes to the subclass only if it was installed; otherwise the unique_ptr frees the
// naming on return and the control keeps its usual answers.
void NameForReaders(HWND control, ReaderNaming naming) {
  auto owned = std::make_unique<ReaderNaming>(std::move(naming));
  if (SetWindowSubclass(control, ReaderProc, kSubclassId, reinterpret_cast<DWORD_PTR>(owned.get())))
    owned.release();  // the subclass owns it until the control is destroyed
}

// Call it once the new text is in place: a reader that receives the event may ask for the name
// straight away.
void AnnounceNameChange(HWND control) {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

// Turns the part index into a child identifier, the reverse of PartOf: part 0 is announced as
// child 1.
void AnnouncePartNameChange(HWND control, int part) {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, part + 1);
}

void AnnouncePartStateChange(HWND control, int part) {
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, control, OBJID_CLIENT, part + 1);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, part + 1);
}

}  // namespace oxl::ui::win32
