// SPDX-License-Identifier: GPL-3.0-or-later
// What a control tells screen readers on Windows: the window's standard
// accessible object (state, value, place, default action), with the name
// and description that the program gives the control, and its role where
// the standard object does not know it (Wine's calls every button and
// label a "client"; Windows' own say push button and static text, as
// this object then does on both). The object is
// made only when a client first asks for it (WM_GETOBJECT), and every
// change of name after that is announced (EVENT_OBJECT_NAMECHANGE).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vcl {

class AccessibleObject;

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
    void SetDescription(const std::wstring& description);
    const std::wstring& Name() const { return name_; }
    const std::wstring& Description() const { return description_; }
    LONG Role() const { return role_; }

    // The answer to WM_GETOBJECT; 0 for objects other than the client's,
    // which the window's default handling gives.
    LRESULT Answer(WPARAM flags, LPARAM objectId);

private:
    void Change(std::wstring& text, const std::wstring& value, DWORD event);

    HWND hwnd_ = nullptr;
    LONG role_;
    std::wstring name_;
    std::wstring description_;
    AccessibleObject* object_ = nullptr;  // one reference held while the control lives
};

}  // namespace vcl
