// SPDX-License-Identifier: GPL-3.0-or-later
// The first state: the window as the program first makes it, made from
// the record of the program's own calls up to its first wait for the
// user (first-state.mjs, as the page was built) while the page loads,
// so that it shows before the program is even compiled; what the user
// does to it meanwhile is queued as ever. The program then makes the
// same calls over again: one the page has made already is passed over
// (made with other arguments, such as a label's size measured in the
// page's fonts, it is made), a question is answered as ever. Where the
// program goes another way, or waits for the user having made less, the
// page follows the program alone (followAlone). Loaded after every part
// that adds a call the program makes: each is wrapped here.
(function (page, parts) {
  'use strict';

  // (what asks, and the page's own calls, are never compared: page-calls.txt)
  var UNCOMPARED = Object.keys(TrompilaProtocol.PageAsks).concat(Object.keys(TrompilaProtocol.PageOwn));
  var firstState = null, stateAt = 0, taken = [];
  // (a message to the page's own port, made when the program first
  // pauses: the next turn, with no timer's least delay; the program waits
  // on one stack, so one pause at most is ever pending)
  var SLICE_MS = 8, sliceStart = 0, resumeProgram = null, turns = null;
  // The window the record made goes whole, and the program's own calls so
  // far (taken) make it anew, with the program's own ids: nothing of the
  // record is left, whatever it did that the program did not. It happens
  // within one turn of the page (the program gives the page no turn again
  // before it waits for the user): one frame. A control the pupil has moved
  // the focus to meanwhile keeps it.
  var elements = parts.elements;
  function followAlone() {
    if (firstState === null) return;
    var focused = document.activeElement !== null ? document.activeElement.id : '';
    firstState = null;
    parts.hideTip();
    elements.forEach(function (element) {
      if (element !== null && element.parentNode !== null) element.parentNode.removeChild(element);
    });
    elements.length = 1;
    var calls = taken;
    taken = [];
    calls.forEach(function (call) { made[call[0]].apply(page, call[1]); });
    requestAnimationFrame(function () {
      var element = focused === '' ? null : document.getElementById(focused);
      if (element !== null && element.closest('.window') !== null) element.focus({preventScroll: true});
    });
  }
  parts.followAlone = followAlone;

  var made = {};
  Object.keys(page).forEach(function (method) {
    if (typeof page[method] !== 'function' || UNCOMPARED.indexOf(method) >= 0) return;
    made[method] = page[method];
    page[method] = function () {
      var args = Array.prototype.slice.call(arguments);
      if (firstState === null) return made[method].apply(page, args);
      // The program has a focused control's new name said; a name it
      // gives as it takes the window over is the one the page shows
      // already, where the pupil may have moved the focus meanwhile.
      if (method === 'announce') return undefined;
      var call = firstState[stateAt], again = call !== undefined && call[0] === method;
      var same = again && JSON.stringify(call[1]) === JSON.stringify(args);
      if (again && (same || !call.made)) {
        taken.push([method, args]);
        if (++stateAt === firstState.length) {
          firstState = null;
          taken = [];
          performance.mark('trompila-running');
        }
        return same ? call.made : made[method].apply(page, args);
      }
      followAlone();
      return made[method].apply(page, args);
    };
  });
  // (the focus is given in the next frame, which lays the page out
  // anyway: given now, it would have the page laid out once more, before
  // its fonts are in)
  page.madeFirstState = function () { return stateAt > 0 || firstState !== null; };
  // An element the record made under another id than the program was given
  // as it was recorded (a record and a page out of step) leaves nothing of
  // the record: the program makes the window alone.
  page.makeFirstState = function (calls) {
    var inStep = calls.every(function (call) {
      if (call[0] !== 'focus') call.made = made[call[0]].apply(page, call[1]);
      else requestAnimationFrame(function () { if (elements[call[1][0]]) made.focus.apply(page, call[1]); });
      return call.length < 3 || call.made === call[2];
    });
    firstState = calls.length > 0 ? calls : null;
    stateAt = 0;
    if (!inStep) followAlone();
  };

  // The program takes its first state over (above) in slices of at most
  // about SLICE_MS, with the page's turn between them: the window shows
  // already, and a click or a key meanwhile is answered at once by the
  // browser (a pressed look, the focus moving), queued for the program.
  page.due = function () {
    if (firstState === null) return false;
    var now = performance.now();
    if (sliceStart === 0) sliceStart = now;
    return now - sliceStart > SLICE_MS;
  };
  page.pause = function () {
    return new Promise(function (resume) {
      resumeProgram = resume;
      if (turns === null) {
        turns = new MessageChannel();
        turns.port1.onmessage = function () {
          sliceStart = performance.now();
          var resume = resumeProgram;
          resumeProgram = null;
          resume();
        };
      }
      turns.port2.postMessage(0);
    });
  };
})(TrompilaPage, TrompilaPageParts);
