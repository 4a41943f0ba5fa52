// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/win32/Accessible.h"

#include <commctrl.h>

#include <objbase.h>
#include <oleacc.h>

namespace vcl {

namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The accessibility and COM libraries are loaded, and COM started, when a
// client first asks for an accessible object, not at start-up: most runs
// never meet one, and loading them would delay the window.
struct AccessibilityLibrary {
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* coDisconnectObject)(LPUNKNOWN, DWORD) = nullptr;
    HRESULT(WINAPI* createStreamOnHGlobal)(HGLOBAL, BOOL, LPSTREAM*) = nullptr;
    HRESULT(WINAPI* coMarshalInterface)(LPSTREAM, REFIID, LPUNKNOWN, DWORD, LPVOID, DWORD) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;

    bool Loaded() const
    {
        return createStdAccessibleObject != nullptr && lresultFromObject != nullptr && coDisconnectObject != nullptr &&
               sysAllocStringLen != nullptr;
    }
};

template <class Function>
void Find(HMODULE library, const char* name, Function& function)
{
    // Through void (*)(): a function pointer of another type, as the
    // library's entry points are declared.
    function = library != nullptr
                   ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                   : nullptr;
}

// Wine's COM takes an interface off its RPC server when the last stub of
// it in the apartment goes, and waits there, on the window's thread, for
// the calls to it still under way; a screen reader's call that arrives at
// that moment waits for that same thread, which then hangs for good (and
// every screen reader's call after it). A standing object, marshalled for
// the program's life for each interface that the controls' objects serve,
// keeps each of them on the server; Windows' own COM is not troubled by it.
void KeepInterfacesServed(const AccessibilityLibrary& library)
{
    IAccessible* standing = nullptr;
    IStream* stream = nullptr;
    if (library.createStdAccessibleObject == nullptr || library.createStreamOnHGlobal == nullptr ||
        library.coMarshalInterface == nullptr ||
        FAILED(library.createStdAccessibleObject(GetDesktopWindow(), OBJID_CLIENT, IID_IAccessible,
                                                 reinterpret_cast<void**>(&standing))))
        return;
    if (SUCCEEDED(library.createStreamOnHGlobal(nullptr, TRUE, &stream)))
        for (const IID* served : {&IID_IUnknown, &IID_IDispatch, &IID_IAccessible, &IID_IOleWindow})
            library.coMarshalInterface(stream, *served, standing, MSHCTX_LOCAL, nullptr, MSHLFLAGS_TABLESTRONG);
    // The object and the stream are kept until the program ends.
}

const AccessibilityLibrary& Library()
{
    static const AccessibilityLibrary library = [] {
        AccessibilityLibrary loaded;
        HMODULE com = LoadLibraryW(L"ole32.dll");
        Find(LoadLibraryW(L"oleacc.dll"), "CreateStdAccessibleObject", loaded.createStdAccessibleObject);
        Find(GetModuleHandleW(L"oleacc.dll"), "LresultFromObject", loaded.lresultFromObject);
        Find(com, "CoDisconnectObject", loaded.coDisconnectObject);
        Find(com, "CreateStreamOnHGlobal", loaded.createStreamOnHGlobal);
        Find(com, "CoMarshalInterface", loaded.coMarshalInterface);
        Find(LoadLibraryW(L"oleaut32.dll"), "SysAllocStringLen", loaded.sysAllocStringLen);
        HRESULT(WINAPI * coInitializeEx)(LPVOID, DWORD) = nullptr;
        Find(com, "CoInitializeEx", coInitializeEx);
        if (coInitializeEx != nullptr)
            coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        KeepInterfacesServed(loaded);
        return loaded;
    }();
    return library;
}

}  // namespace

// The window's standard object with two answers of its own. Everything
// else is the standard object's, so the control keeps its role, state,
// value and place as Windows reports them.
class AccessibleObject final : public IAccessible, public IOleWindow {
public:
    AccessibleObject(IAccessible* standard, HWND hwnd, const AccessibleTexts* texts)
        : standard_(standard), hwnd_(hwnd), texts_(texts)
    {
    }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // The control is gone: the object, which a client may still hold,
    // answers only what the standard object answers.
    void Detach() { texts_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (IsEqualIID(id, IID_IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: which window the object stands for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (window == nullptr)
            return E_POINTER;
        *window = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
    }

    // IAccessible: the name, description and role are the program's where
    // it gave them.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (texts_ != nullptr && IsSelf(child) && !texts_->Name().empty())
            return Copy(texts_->Name(), name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (texts_ != nullptr && IsSelf(child) && !texts_->Description().empty())
            return Copy(texts_->Description(), description);
        return standard_->get_accDescription(child, description);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    // A control pressed as a button has no value to read (an edit box's
    // text is its name already).
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (Pressed() && IsSelf(child) && value != nullptr) {
            *value = nullptr;
            return S_FALSE;
        }
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (texts_ != nullptr && IsSelf(child) && texts_->Role() != 0 && role != nullptr) {
            role->vt = VT_I4;
            role->lVal = texts_->Role();
            return S_OK;
        }
        return standard_->get_accRole(child, role);
    }
    // A pressed control is not read-only text; a radio button says whether
    // it is the chosen one.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        const HRESULT result = standard_->get_accState(child, state);
        if (SUCCEEDED(result) && Pressed() && IsSelf(child) && state != nullptr && state->vt == VT_I4) {
            state->lVal &= ~STATE_SYSTEM_READONLY;
            if (texts_->Role() == ROLE_SYSTEM_RADIOBUTTON && texts_->Checked())
                state->lVal |= STATE_SYSTEM_CHECKED;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    // Offered while the control takes input, as Windows offers a button's.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (Pressed() && IsSelf(child)) {
            if (IsWindowEnabled(hwnd_))
                return Copy(texts_->Action(), action);
            if (action != nullptr)
                *action = nullptr;
            return S_FALSE;
        }
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (Pressed() && IsSelf(child)) {
            if (!IsWindowEnabled(hwnd_))
                return DISP_E_MEMBERNOTFOUND;
            PostMessageW(hwnd_, pressMessage, 0, 0);
            return S_OK;
        }
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~AccessibleObject() { standard_->Release(); }

    // The program gave the control an action of its own.
    bool Pressed() const { return texts_ != nullptr && !texts_->Action().empty(); }

    static HRESULT Copy(const std::wstring& text, BSTR* out)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = Library().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* standard_;
    HWND hwnd_;
    const AccessibleTexts* texts_;
    LONG references_ = 1;
};

AccessibleTexts::~AccessibleTexts()
{
    if (object_ == nullptr)
        return;
    object_->Detach();
    Library().coDisconnectObject(static_cast<IAccessible*>(object_), 0);
    object_->Release();
}

// A change is announced only once the window is on screen: before that no
// screen reader can have read the old text.
void AccessibleTexts::Change(std::wstring& text, const std::wstring& value, DWORD event)
{
    if (value == text)
        return;
    text = value;
    if (hwnd_ != nullptr && IsWindowVisible(hwnd_))
        NotifyWinEvent(event, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleTexts::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    if (hwnd_ != nullptr && IsWindowVisible(hwnd_))
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleTexts::SetName(const std::wstring& name) { Change(name_, name, EVENT_OBJECT_NAMECHANGE); }

void AccessibleTexts::SetDescription(const std::wstring& description)
{
    Change(description_, description, EVENT_OBJECT_DESCRIPTIONCHANGE);
}

LRESULT AccessibleTexts::Answer(WPARAM flags, LPARAM objectId)
{
    if (static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT) || !Library().Loaded())
        return 0;  // the window's default object, without the program's texts
    if (object_ == nullptr) {
        IAccessible* standard = nullptr;
        if (FAILED(Library().createStdAccessibleObject(hwnd_, OBJID_CLIENT, IID_IAccessible,
                                                       reinterpret_cast<void**>(&standard))))
            return 0;
        object_ = new AccessibleObject(standard, hwnd_, this);
    }
    return Library().lresultFromObject(IID_IAccessible, flags, static_cast<IAccessible*>(object_));
}

ScreenReaderWindow::~ScreenReaderWindow()
{
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

bool ScreenReaderWindow::Make(HWND parent, const RECT& place)
{
    constexpr UINT_PTR subclassId = 1;
    hwnd_ = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOPREFIX, place.left,
                            place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ == nullptr)
        return false;
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowSubclass(hwnd_, Procedure, subclassId, reinterpret_cast<DWORD_PTR>(this));
    texts_.Attach(hwnd_);
    return true;
}

void ScreenReaderWindow::Move(const RECT& place)
{
    if (hwnd_ != nullptr)
        SetWindowPos(hwnd_, HWND_BOTTOM, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOACTIVATE);
}

// Only the live region's change is told: the name it reads is new whenever
// it is.
void ScreenReaderWindow::Say(const std::wstring& text)
{
    texts_.SetNameQuietly(text);
    if (hwnd_ != nullptr)
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK ScreenReaderWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR data)
{
    auto* window = reinterpret_cast<ScreenReaderWindow*>(data);
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT object = window->texts_.Answer(wParam, lParam))
            return object;
        break;
    // It shows what lies under it: its parent's background, which the
    // parent, clipping its children, does not paint there; never over the
    // controls laid over it, its siblings, clipped out.
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        POINT origin{};
        MapWindowPoints(hwnd, GetParent(hwnd), &origin, 1);
        POINT before{};
        OffsetWindowOrgEx(dc, origin.x, origin.y, &before);
        SendMessageW(GetParent(hwnd), WM_ERASEBKGND, wParam, 0);
        SetWindowOrgEx(dc, before.x, before.y, nullptr);
        return 1;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace vcl
