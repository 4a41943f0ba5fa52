// SPDX-License-Identifier: GPL-3.0-or-later
// How the web implementation's sources make each other's peers and find
// the layer's objects behind the page's events.
#pragma once

#include "vcl/Peers.h"

namespace vcl::web {

// A control's element in a window's element (Controls.cpp).
std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, int window);
// A form's window element (Forms.cpp).
std::unique_ptr<FormPeer> NewFormPeer(TForm& form);

// Who stands behind an element, for the events the page queues
// (Application.cpp).
void Register(int element, TControl& control);
void Register(int window, TForm& form);
void Forget(int element);

// The CSS font family of a font: the family, then its stand-in where the
// program names one, then the browser's sans serif.
String FontFamily(const TFont& font);

// A timer's event, the page's own (its startTimer, page-calls.txt), is
// handed to TimerDue in the program's event loop where a program has one:
// the tests' driver does, to act from inside the loop as Windows' timers
// let it; the program itself starts no timer and has none.
[[gnu::weak]] void TimerDue(int number);

}  // namespace vcl::web
