// SPDX-License-Identifier: GPL-3.0-or-later
// The message box, modal (Escape closes it as OK does); a failure the
// program does not take itself; the program's end.
(function (page, parts) {
  'use strict';

  // Made ready once, as the page is (start.js).
  parts.installBox = function () {
    var box = document.getElementById('box');
    box.querySelector('button').addEventListener('click', function () {
      parts.releaseSelection(box);
      box.close();
    });
    box.addEventListener('cancel', function () { parts.releaseSelection(box); });  // Escape
    box.addEventListener('close', function () { parts.post(parts.EVENT.BoxClosed, 0); });
    // Enter presses OK wherever in the box the focus is: a screen reader
    // that puts its caret in the box's text, as the box comes or as the
    // pupil reads it on a braille line, has the browser focus the box
    // itself. The focus stays there, where the pupil reads.
    box.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' && event.target === box) {
        event.preventDefault();
        box.querySelector('button').click();
      }
    });
  };

  page.showBox = function (caption, text) {
    var box = document.getElementById('box');
    box.querySelector('.caption').textContent = caption;
    box.querySelector('.text').textContent = text;
    box.querySelector('button').textContent = parts.texts.ok;
    box.dataset.shown = String(Number(box.dataset.shown || 0) + 1);  // each box told apart, for tests
    parts.hideTip();
    // The selection the browser left on the control last pressed is let
    // go with the window: kept, it would be moved into the box's caption,
    // and a screen reader's caret with it, away from OK.
    parts.releaseSelection(document.body);
    parts.silence();
    box.showModal();
    box.querySelector('button').focus();
  };

  // What the program does not take itself: it ends the program.
  page.failure = function (caption, text) { window.alert(caption + '\n\n' + text); };

  // As far as the browser allows: the tab closes where a script may close
  // it; elsewhere the window's controls go and one line says why.
  page.ended = function () {
    parts.hideTip();
    try { window.close(); } catch (e) { /* refused: the page says it instead */ }
    var screen = document.getElementById('screen');
    while (screen.firstChild) screen.removeChild(screen.firstChild);
    parts.fit();
    var line = document.createElement('p');
    line.id = 'ended';
    line.textContent = parts.texts.ended;
    screen.appendChild(line);
  };
})(TrompilaPage, TrompilaPageParts);
