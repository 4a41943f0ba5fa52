// SPDX-License-Identifier: GPL-3.0-or-later
// The page (page/) as the web implementation and its test driver call
// it: elements by number, and the queue of events. Each of the page's
// calls is one function of PageCalls.h, written from page-calls.txt; what
// is made of them is here.
#pragma once

#include "vcl/web/PageCalls.h"
#include "vcl/web/Protocol.h"

namespace vcl::dom {

// Events, in the order they happened.
struct Event {
    EventKind kind = EventKind::None;
    int element = 0;  // or a timer's number
};
// The next event, or None when there is none yet.
Event NextEvent();
// The next event, waiting for one (the program's stack is suspended).
Event WaitForEvent();
// Gives the page its turn (the program's stack is suspended) where the
// page asks for it: while the program takes over a window the page has
// made already, each time a slice of its time has passed.
void Breathe();

// The CSS color of a color value, system colors as the page's variables.
String CssColor(TColor color);

}  // namespace vcl::dom
