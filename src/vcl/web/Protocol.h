// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers that the program and its page (page/) pass each other,
// besides the layer's control kinds and accessible roles (vcl/Peers.h):
// the kinds of event, and how an event and its element travel as one
// integer. Written once, here: make-protocol.py writes these enumerations
// out for the page's script as TrompilaProtocol, with the kinds of the
// page's calls (page-calls.txt).
#pragma once

namespace vcl::dom {

// ArrowBack and ArrowOn: Left or Up, and Right or Down.
enum class EventKind {
    None = 0,
    Click = 1,
    Closed = 2,
    Timer = 3,
    BoxClosed = 4,
    Text = 5,
    Wake = 6,
    Key = 7,
    ArrowBack = 8,
    ArrowOn = 9
};

// An event reaches the program as kind * eventKindUnit + its element's (or
// timer's) number.
constexpr int eventKindUnit = 1 << 20;

}  // namespace vcl::dom
