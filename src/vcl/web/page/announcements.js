// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told through the page's live region, and the
// document's selection let go where it would lead them astray.
(function (page, parts) {
  'use strict';

  var ANNOUNCE_DELAY_MS = 100;
  var pendingAnnouncement = null, announceTimer = 0;

  // The document's selection (a screen reader's caret, Orca 48's among
  // them), where it lies in an element about to be rewritten or hidden,
  // is let go: the browser would move it on to the next text it finds (the
  // live region, after the box), and a screen reader follows the caret
  // there, away from the focus, asked where it is.
  parts.releaseSelection = function (element) {
    var selection = document.getSelection();
    if (selection !== null && selection.rangeCount > 0 &&
        (element.contains(selection.anchorNode) || element.contains(selection.focusNode)))
      selection.removeAllRanges();
  };

  // What the live region said before is not said again as a box leaves
  // the page to screen readers once more, and what it was about to say is
  // not said over the box.
  parts.silence = function () {
    clearTimeout(announceTimer);
    pendingAnnouncement = null;
    document.getElementById('announcer').textContent = '';
  };

  // Said politely by screen readers: the last text of one turn of the
  // program (a new list's instruction, not the choice it set back), in
  // the live region emptied just before, so that words said before are
  // said again. Kept in announced, in order, for the page's tests.
  page.announced = [];
  page.announce = function (text) {
    var region = document.getElementById('announcer');
    if (pendingAnnouncement === null) {
      parts.releaseSelection(region);
      region.textContent = '';
      announceTimer = setTimeout(function () {
        parts.releaseSelection(region);
        region.textContent = pendingAnnouncement;
        page.announced.push(pendingAnnouncement);
        pendingAnnouncement = null;
      }, ANNOUNCE_DELAY_MS);
    }
    pendingAnnouncement = text;
  };
})(TrompilaPage, TrompilaPageParts);
