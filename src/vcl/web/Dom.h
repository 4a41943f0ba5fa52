// SPDX-License-Identifier: GPL-3.0-or-later
// The page (Page.js) as the web implementation and its test driver call
// it: elements by number, and the queue of events.
#pragma once

#include "vcl/Peers.h"
#include "vcl/System.h"
#include "vcl/web/Protocol.h"

#include <functional>
#include <vector>

namespace vcl::dom {

int NewWindow();
int NewControl(int window, ControlKind kind);
void Remove(int element);
void Place(int element, int left, int top, int width, int height);
void SetText(int element, const String& text);
String Text(int element);
void SetFont(int element, const String& family, int pixels);
void SetColors(int element, const String& background, const String& text);
// A mark drawn in the element's text color: an SVG path in a square of
// side pixels at (left, top) of the element's box; "" for none.
void SetMark(int element, const String& path, int left, int top, int side);
void SetVisible(int element, bool visible);
void SetReadOnly(int element, bool readOnly);
void SetArrowCursor(int element, bool arrow);
void SetHint(int element, const String& hint);
void SetAccessibleName(int element, const String& name);
void SetAccessibleDescription(int element, const String& description);
void SetTabStop(int element);
void Focus(int element);
bool HasFocus(int element);
void SetRole(int element, AccessibleRole role);
void SetChecked(int element, bool checked);
void SetGroup(int element, const String& group);
TextExtent Measure(const String& family, int pixels, const String& text);

void SetTitle(const String& title);
void SetWindowSize(int window, int width, int height);
void SetWindowColor(int window, const String& color);
// Puts a window's elements in this order in the page (a group's members
// stay in their group, which takes its first member's place).
void Arrange(int window, const std::vector<int>& elements);
// Has screen readers say text politely, through the page's live region.
void Announce(const String& text);
void ShowWindow(int window);
void CloseWindow(int window);  // queues its closing
void ShowBox(const String& caption, const String& text);
void Failure(const String& caption, const String& text);
void Ended();
// The page's own words: its box's button, the line left when the program
// has ended, and the request to turn a device held upright.
struct PageTexts {
    String ok, ended, turn;
};
void SetTexts(const PageTexts& texts);
// The page's file name, "index.html" where the address names none.
String PageFile();

// Events, in the order they happened.
struct Event {
    EventKind kind = EventKind::None;
    int element = 0;  // or a timer's number
};
// The next event, or None when there is none yet.
Event NextEvent();
// The next event, waiting for one (the program's stack is suspended).
Event WaitForEvent();
// Queues a Wake event, so that a wait returns.
void Wake();
// A Timer event for this number after so many milliseconds.
void StartTimer(int number, int milliseconds);
// Gives the page its turn (the program's stack is suspended) where the
// page asks for it: while the program takes over a window the page has
// made already, each time a slice of its time has passed.
void Breathe();

// The CSS color of a color value, system colors as the page's variables.
String CssColor(TColor color);

}  // namespace vcl::dom
