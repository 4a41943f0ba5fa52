// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the platform layer in a browser: the DOM elements
// behind the layer's objects, and the queue of what the user does. The
// program runs on one stack, in its own event loop (Application.cpp):
// nothing here calls into it; each click, key or closing is queued, and
// the program takes the queue's events one at a time, waiting (Asyncify)
// when there is none. Loaded before the program's own code (--pre-js), in
// parts, one concern a file, in this order (../../CMakeLists.txt):
//   base.js           the elements by number; the page's own words
//   hints.js          the tool tip
//   fitting.js        the window scaled to the screen
//   events.js         the queue of events, and what the user does to a window
//   controls.js       the DOM side of the layer's windows and controls
//   announcements.js  what the live region says; the selection let go
//   box.js            the message box, a failure, the program's end
//   first-state.js    the window made from a record as the page loads
//   start.js          the page made ready, the program's WebAssembly compiled
// TrompilaPage holds the page's calls (page-calls.txt), each part adding
// its own; TrompilaPageParts what a part offers the parts after it.
var TrompilaPage = {};
var TrompilaPageParts = (function (page) {
  'use strict';

  var parts = {
    // The numbers shared with the program (TrompilaProtocol, written from
    // its headers by make-protocol.py).
    EVENT: TrompilaProtocol.EventKind,
    elements: [null],  // by id; 0 is no element
    texts: {ok: 'OK', ended: 'The program has ended. Reload the page to start it again.', turn: ''},
    // Each element is known by its number here, and by the id "e<number>"
    // to the page's tools (a screen reader's tree, a test's driver).
    add: function (element) {
      parts.elements.push(element);
      element.id = 'e' + (parts.elements.length - 1);
      return parts.elements.length - 1;
    }
  };

  page.setTexts = function (ok, ended, turn) {
    parts.texts.ok = ok;
    parts.texts.ended = ended;
    parts.texts.turn = turn;
    document.getElementById('turn').textContent = turn;
  };
  // The tab's title, and the page's heading, which only screen readers see.
  page.setTitle = function (title) {
    document.title = title;
    document.getElementById('heading').textContent = title;
  };
  page.file = function () { return decodeURIComponent(location.pathname.split('/').pop()) || 'index.html'; };

  return parts;
})(TrompilaPage);
