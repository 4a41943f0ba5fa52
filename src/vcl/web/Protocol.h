// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers that the program and its page (Page.js) pass each other,
// besides the layer's control kinds and accessible roles (vcl/Peers.h):
// the kinds of event, and how an event and its element travel as one
// integer. Written once, here: make-protocol.py writes these enumerations
// out for the page's script as TrompilaProtocol.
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

// The page's calls (TrompilaPage's, made from Dom.cpp), each named once by
// what it does, for the page and for the recorder of its first state
// (first-state.mjs): a call that makes an element, answered with its id;
// one that draws, recorded in the first state and compared with it as the
// program takes the window over; one that asks, answered at once and never
// recorded; one that has the page act later, which the program never makes
// before it first waits for the user; and the page's own, made by the page
// itself or by tests, never by the program.
enum class PageMakes { newWindow, newControl };
enum class PageDraws {
    setTexts,
    setTitle,
    setWindowColor,
    setWindowSize,
    showWindow,
    remove,
    place,
    setText,
    setFont,
    setColors,
    setReadOnly,
    setArrowCursor,
    setHint,
    setName,
    setDescription,
    setTabStop,
    setRole,
    setChecked,
    setGroup,
    arrange,
    focus,
    setMark,
    setVisible
};
enum class PageAsks { measure, text, hasFocus, nextEvent, waitForEvent, due, pause };
enum class PageActs { startTimer, wake, failure, ended, showBox, closeWindow, announce };
enum class PageOwn { install, setFitting };

}  // namespace vcl::dom
