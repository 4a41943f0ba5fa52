// SPDX-License-Identifier: GPL-3.0-or-later
// The shown window scaled to the stage: as large as the stage holds it
// whole, up to MAX_SCALE; never so small that a control is under
// MIN_TARGET_PX on the screen (the least target a finger is given, WCAG
// 2.2's 2.5.8): there the stage scrolls instead, and a touch screen held
// upright is asked to be turned, in the window's own face. There, whatever
// its scale, only the window's beginning shows: it is drawn as large as
// ever, the easiest to touch and the most of the screen used, from the
// stage's left edge (the rest is scrolled to). Worked out from the sizes
// the window and its controls were given, so that a window about to show
// is fitted before the page lays it out.
(function (page, parts) {
  'use strict';

  var MAX_SCALE = 1.5, MIN_TARGET_PX = 24;
  var fitting = true;

  parts.sizes = new WeakMap();  // element: [width, height]
  function shownWindow() {
    var found = null;
    document.querySelectorAll('#screen > .window').forEach(function (w) { if (!w.hidden) found = w; });
    return found;
  }
  parts.fit = function (window_) {
    if (window_ === undefined) window_ = shownWindow();
    var screen = document.getElementById('screen'), turn = document.getElementById('turn');
    if (window_ === null || !fitting) {
      if (window_ !== null) window_.style.transform = '';
      screen.style.width = screen.style.height = '';
      screen.style.margin = fitting ? '' : '0';  // at the page's top left corner, on whole pixels
      turn.hidden = true;
      return;
    }
    var size = parts.sizes.get(window_) || [0, 0], width = size[0], height = size[1], smallest = Infinity;
    window_.querySelectorAll('input.control, button.control').forEach(function (control) {
      var placed = parts.sizes.get(control);
      if (!control.hidden && placed) smallest = Math.min(smallest, placed[0], placed[1]);
    });
    // (rounded up, so that the smallest control is never a hair under it)
    var least = smallest === Infinity ? 0 : Math.ceil((MIN_TARGET_PX / smallest) * 1000) / 1000;
    var upright = window.innerHeight > window.innerWidth && window.matchMedia('(pointer: coarse)').matches;
    // The stage fills the page below the request to turn the device: the
    // screen's own size while no request shows, which is known without
    // laying the page out.
    var room = turn.hidden ? {width: window.innerWidth, height: window.innerHeight}
      : document.getElementById('stage').getBoundingClientRect();
    var scale = Math.min(MAX_SCALE, room.width / width, room.height / height);
    var cramped = scale < least;
    turn.hidden = !(cramped && upright && parts.texts.turn);
    if (cramped) scale = turn.hidden ? least : Math.max(least, MAX_SCALE);
    if (!turn.hidden) {
      var label = window_.querySelector('div.control');
      turn.style.fontFamily = label !== null ? label.style.fontFamily : '';
    }
    window_.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    screen.style.width = Math.floor(width * scale) + 'px';
    screen.style.height = Math.floor(height * scale) + 'px';
    if (parts.tipShown()) parts.hideTip();
  };

  // Off for a test of the window's own layout, which places the pointer
  // by the window's pixels.
  page.setFitting = function (enabled) { fitting = enabled; parts.fit(); };
})(TrompilaPage, TrompilaPageParts);
