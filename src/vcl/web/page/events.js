// SPDX-License-Identifier: GPL-3.0-or-later
// The queue of events the program takes, and what the user does to a
// window's controls, which reaches it as events through listeners of the
// window's (the controls have none of their own, which would cost each
// control as it is made): each event is taken by the edit box or button it
// happened to, a label takes none.
(function (page, parts) {
  'use strict';

  var EVENT = parts.EVENT;
  var ARROWS = {ArrowLeft: EVENT.ArrowBack, ArrowUp: EVENT.ArrowBack, ArrowRight: EVENT.ArrowOn, ArrowDown: EVENT.ArrowOn};
  var queue = [], wakeProgram = null;

  parts.post = function (kind, id) {
    queue.push({kind: kind, id: id});
    if (wakeProgram !== null) {
      var wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  };

  function controlOf(event) {
    var element = event.target;
    if (!(element instanceof Element) || element.tagName === 'DIV' || !element.classList.contains('control'))
      return null;
    var id = Number(element.id.slice(1));
    return parts.elements[id] === element ? {element: element, id: id} : null;
  }
  parts.listen = function (window_) {
    window_.addEventListener('click', function (event) {
      var control = controlOf(event);
      if (control === null) return;
      parts.hideTip();
      parts.post(EVENT.Click, control.id);
      if (control.element.classList.contains('field') && document.activeElement !== control.element)
        control.element.focus();
    });
    window_.addEventListener('pointerover', function (event) {
      var control = controlOf(event);
      if (control !== null) parts.restOn(control.element, event);
    });
    window_.addEventListener('pointermove', function (event) {
      var control = controlOf(event);
      if (control !== null && !parts.tipShown()) parts.restOn(control.element, event);
    });
    window_.addEventListener('pointerout', function (event) { if (controlOf(event) !== null) parts.hideTip(); });
    window_.addEventListener('pointerdown', function (event) { if (controlOf(event) !== null) parts.hideTip(); });
    // A text box: a read-only one takes no typing, pasting or dropping.
    window_.addEventListener('input', function (event) {
      var control = controlOf(event);
      if (control === null) return;
      if (control.element.readOnly) control.element.value = control.element.dataset.text || '';
      else parts.post(EVENT.Text, control.id);
    });
    // A pressed box: Space and Enter press it once however long the key is
    // held; the arrows move among a group's choices.
    window_.addEventListener('keydown', function (event) {
      var control = controlOf(event);
      if (control === null || !control.element.classList.contains('field')) return;
      var arrow = ARROWS[event.key];
      if (arrow !== undefined && control.element.getAttribute('role') === 'radio') {
        event.preventDefault();
        parts.post(arrow, control.id);
        return;
      }
      if (event.key !== ' ' && event.key !== 'Enter') return;
      event.preventDefault();
      if (!event.repeat) parts.post(EVENT.Key, control.id);
    });
    window_.addEventListener('keyup', function (event) {
      var control = controlOf(event);
      if (control !== null && control.element.classList.contains('field') && event.key === ' ') event.preventDefault();
    });
  };

  page.startTimer = function (id, milliseconds) { setTimeout(function () { parts.post(EVENT.Timer, id); }, milliseconds); };
  page.wake = function () { parts.post(EVENT.Wake, 0); };
  // The next event, packed as TrompilaProtocol says, or none (0).
  page.nextEvent = function () {
    if (queue.length === 0) return EVENT.None;
    var event = queue.shift();
    return event.kind * TrompilaProtocol.eventKindUnit + event.id;
  };
  page.waitForEvent = function () {
    parts.followAlone();  // the program waits for the user having made less than the first state
    if (queue.length > 0) return Promise.resolve();
    return new Promise(function (resolve) { wakeProgram = resolve; });
  };
})(TrompilaPage, TrompilaPageParts);
