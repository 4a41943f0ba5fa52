// SPDX-License-Identifier: GPL-3.0-or-later
// What a control tells screen readers on Windows: the window's standard
// accessible object (state, value, place, default action), with the name
// and description that the program gives the control, and its role where
// the standard object does not know it (Wine's calls every button and
// label a "client"; Windows' own say push button and static text, as
// this object then does on both). The object is
// made only when a client first asks for it (WM_GETOBJECT), and every
// change of name after that is announced (EVENT_OBJECT_NAMECHANGE).
//
// A control given an action is pressed through it: the object offers it
// as its default action, under the program's name for it, and carries it
// out by posting pressMessage to the control's window, which clicks the
// control from its own message loop (never inside the client's call). Its
// role may be the program's too (a button, a radio button checked while
// chosen), whatever the standard object would say.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vcl {

class AccessibleObject;

// Posted to a control's window by its accessible object's default action.
inline constexpr UINT pressMessage = WM_APP + 1;

class AccessibleTexts {
public:
    // role: a ROLE_SYSTEM_... value, or 0 for the standard object's.
    explicit AccessibleTexts(LONG role) : role_(role) {}
    ~AccessibleTexts();
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;

    // The control's window, once it is made.
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    // Empty: the standard object's own (a button's caption, a box's label).
    void SetName(const std::wstring& name);
    // A name whose change the caller tells of its own way.
    void SetNameQuietly(const std::wstring& name) { name_ = name; }
    void SetDescription(const std::wstring& description);
    void SetRole(LONG role) { role_ = role; }
    // The default action's name; empty: the standard object's own action.
    void SetAction(const std::wstring& action) { action_ = action; }
    void SetChecked(bool checked);
    const std::wstring& Name() const { return name_; }
    const std::wstring& Description() const { return description_; }
    const std::wstring& Action() const { return action_; }
    LONG Role() const { return role_; }
    bool Checked() const { return checked_; }
    HWND Window() const { return hwnd_; }

    // The answer to WM_GETOBJECT; 0 for objects other than the client's,
    // which the window's default handling gives.
    LRESULT Answer(WPARAM flags, LPARAM objectId);

private:
    void Change(std::wstring& text, const std::wstring& value, DWORD event);

    HWND hwnd_ = nullptr;
    LONG role_;
    std::wstring name_;
    std::wstring description_;
    std::wstring action_;
    bool checked_ = false;
    AccessibleObject* object_ = nullptr;  // one reference held while the control lives
};

// A child window that shows only what lies under it and takes no input,
// there only for screen readers, who know it by its role and name: a
// group's name lying under its members, or the status bar that
// announcements are said in.
class ScreenReaderWindow {
public:
    explicit ScreenReaderWindow(LONG role) : texts_(role) {}
    ~ScreenReaderWindow();
    ScreenReaderWindow(const ScreenReaderWindow&) = delete;
    ScreenReaderWindow& operator=(const ScreenReaderWindow&) = delete;

    // Makes the window on a form's window, at the bottom of its children;
    // false where the window system refused it (GetLastError says why).
    bool Make(HWND parent, const RECT& place);
    // Moves it, and back to the bottom of its siblings.
    void Move(const RECT& place);
    static constexpr const wchar_t* className = L"STATIC";
    HWND Handle() const { return hwnd_; }
    AccessibleTexts& Texts() { return texts_; }
    // Says text politely wherever the focus is: the window takes it as its
    // name, and tells of a live region's change, which screen readers say
    // without moving the focus (the same words again too).
    void Say(const std::wstring& text);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

    HWND hwnd_ = nullptr;
    AccessibleTexts texts_;
};

}  // namespace vcl
