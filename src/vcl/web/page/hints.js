// SPDX-License-Identifier: GPL-3.0-or-later
// Hints: one tool tip for the page, shown when the pointer rests on an
// element that has one, gone when it leaves, clicks or a key is pressed.
(function (page, parts) {
  'use strict';

  var HINT_DELAY_MS = 700;  // as the desktops rest the pointer before a hint
  var HINT_OFFSET_PX = 20, HINT_MARGIN_PX = 2;  // below the pointer, and off the page's edges
  var tip = null, tipTimer = 0, tipOwner = null;

  function hideTip() {
    clearTimeout(tipTimer);
    tipOwner = null;
    if (tip !== null) tip.hidden = true;
  }
  // Below the pointer, moved left and above it where it would pass the
  // page's right or bottom edge, so that it shows whole.
  function placeTip(x, y) {
    var screen = document.documentElement;
    var right = window.scrollX + screen.clientWidth - HINT_MARGIN_PX;
    var bottom = window.scrollY + screen.clientHeight - HINT_MARGIN_PX;
    var left = Math.max(window.scrollX + HINT_MARGIN_PX, Math.min(x, right - tip.offsetWidth));
    var top = y + HINT_OFFSET_PX;
    if (top + tip.offsetHeight > bottom) top = Math.max(window.scrollY + HINT_MARGIN_PX, y - HINT_OFFSET_PX / 2 - tip.offsetHeight);
    tip.style.left = left + 'px';
    tip.style.top = top + 'px';
  }

  parts.hideTip = hideTip;
  // An element going, or changing into another, takes its tip with it.
  parts.hideTipOf = function (element) { if (tipOwner === element) hideTip(); };
  parts.tipShown = function () { return tip !== null && !tip.hidden; };
  parts.restOn = function (element, event) {
    if (!element.dataset.hint) return;
    clearTimeout(tipTimer);
    var x = event.pageX, y = event.pageY;
    tipOwner = element;
    tipTimer = setTimeout(function () {
      if (tipOwner !== element || !element.dataset.hint || element.hidden) return;
      tip.textContent = element.dataset.hint;
      tip.hidden = false;
      placeTip(x, y);
    }, HINT_DELAY_MS);
  };
  // Made once, as the page is made ready (start.js).
  parts.installTip = function () {
    if (tip !== null) return false;
    tip = document.createElement('div');
    tip.id = 'tip';
    tip.setAttribute('role', 'tooltip');
    tip.hidden = true;
    document.querySelector('main').appendChild(tip);
    document.addEventListener('keydown', hideTip, true);
    return true;
  };
})(TrompilaPage, TrompilaPageParts);
