// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the platform layer in a browser: the DOM elements
// behind the layer's objects, and the queue of what the user does. The
// program runs on one stack, in its own event loop (Application.cpp):
// nothing here calls into it; each click, key or closing is queued, and
// the program takes the queue's events one at a time, waiting (Asyncify)
// when there is none. Loaded before the program's own code (--pre-js).
var TrompilaPage = (function () {
  'use strict';

  var EVENT_CLICK = 1, EVENT_CLOSED = 2, EVENT_TIMER = 3, EVENT_BOX_CLOSED = 4, EVENT_TEXT = 5, EVENT_WAKE = 6,
    EVENT_KEY = 7;
  var ROLES = ['', 'button', 'radio', 'status'];  // the layer's accessible roles, in its order
  var HINT_DELAY_MS = 700;  // as the desktops rest the pointer before a hint

  var elements = [null];  // by id; 0 is no element
  var queue = [];
  var wakeProgram = null;
  var texts = {ok: 'OK', ended: 'The program has ended. Reload the page to start it again.'};

  function post(kind, id) {
    queue.push({kind: kind, id: id});
    if (wakeProgram !== null) {
      var wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  }

  // Hints: one tool tip for the page, shown when the pointer rests on an
  // element that has one, gone when it leaves, clicks or a key is pressed.
  var tip = null, tipTimer = 0, tipOwner = null;
  function hideTip() {
    clearTimeout(tipTimer);
    tipOwner = null;
    if (tip !== null) tip.hidden = true;
  }
  function restOn(element, event) {
    if (!element.dataset.hint) return;
    clearTimeout(tipTimer);
    var x = event.pageX, y = event.pageY;
    tipOwner = element;
    tipTimer = setTimeout(function () {
      if (tipOwner !== element || !element.dataset.hint || element.hidden) return;
      tip.textContent = element.dataset.hint;
      tip.style.left = x + 'px';
      tip.style.top = (y + 20) + 'px';
      tip.hidden = false;
    }, HINT_DELAY_MS);
  }

  // Each element is known by its number here, and by the id "e<number>"
  // to the page's tools (a screen reader's tree, a test's driver).
  function add(element) {
    elements.push(element);
    element.id = 'e' + (elements.length - 1);
    return elements.length - 1;
  }

  var page = {
    setTexts: function (ok, ended) { texts.ok = ok; texts.ended = ended; },

    newWindow: function () {
      performance.mark('trompila-window');
      var window_ = document.createElement('div');
      window_.className = 'window';
      window_.hidden = true;
      document.getElementById('screen').appendChild(window_);
      return add(window_);
    },

    // 0 edit box, 1 label, 2 button
    newControl: function (windowId, kind) {
      var element;
      if (kind === 0) {
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
      } else if (kind === 1) {
        element = document.createElement('div');
        element.className = 'label';
      } else {
        element = document.createElement('button');
        element.type = 'button';
      }
      element.classList.add('control');
      var id = add(element);
      if (kind !== 1) {
        element.addEventListener('click', function () { hideTip(); post(EVENT_CLICK, id); });
        element.addEventListener('pointerenter', function (event) { restOn(element, event); });
        element.addEventListener('pointermove', function (event) { if (tip.hidden) restOn(element, event); });
        element.addEventListener('pointerleave', hideTip);
        element.addEventListener('pointerdown', hideTip);
      }
      if (kind === 0) {
        element.addEventListener('input', function () { post(EVENT_TEXT, id); });
        // Space and Enter on a box given a button's role press it, once
        // however long the key is held (a button does the same by itself).
        element.addEventListener('keydown', function (event) {
          if (!element.classList.contains('pressable') || (event.key !== ' ' && event.key !== 'Enter')) return;
          event.preventDefault();
          if (!event.repeat) post(EVENT_KEY, id);
        });
      }
      element.style.zIndex = String(id);  // later controls lie over earlier ones
      elements[windowId].appendChild(element);
      return id;
    },

    remove: function (id) {
      var element = elements[id];
      if (element && element.parentNode) element.parentNode.removeChild(element);
      if (tipOwner === element) hideTip();
      elements[id] = null;
    },

    place: function (id, left, top, width, height) {
      var style = elements[id].style;
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },

    setText: function (id, text) {
      var element = elements[id];
      if (element.tagName === 'INPUT') element.value = text; else element.textContent = text;
    },
    text: function (id) { return elements[id].value; },

    setFont: function (id, family, pixels) {
      elements[id].style.fontFamily = family;
      elements[id].style.fontSize = pixels + 'px';
    },

    setColors: function (id, background, text) {
      elements[id].style.backgroundColor = background;
      elements[id].style.color = text;
    },

    // A hidden control is disabled too: nothing may activate it.
    setVisible: function (id, visible) {
      var element = elements[id];
      element.hidden = !visible;
      if (element.tagName !== 'DIV') element.disabled = !visible;
      if (!visible && tipOwner === element) hideTip();
    },

    setReadOnly: function (id, readOnly) { elements[id].readOnly = readOnly; },
    setArrowCursor: function (id, arrow) { elements[id].style.cursor = arrow ? 'default' : ''; },
    setHint: function (id, hint) {
      if (hint) elements[id].dataset.hint = hint; else delete elements[id].dataset.hint;
    },
    setName: function (id, name) {
      if (name) elements[id].setAttribute('aria-label', name); else elements[id].removeAttribute('aria-label');
    },
    setDescription: function (id, description) {
      if (description) elements[id].setAttribute('aria-description', description);
      else elements[id].removeAttribute('aria-description');
    },
    setTabIndex: function (id, index) { elements[id].tabIndex = index; },
    focus: function (id) { elements[id].focus(); },
    hasFocus: function (id) { return document.activeElement === elements[id]; },

    // A box pressed as a button or a radio button, or a label whose changes
    // are announced politely.
    setRole: function (id, role) {
      var element = elements[id], name = ROLES[role] || '';
      if (name) element.setAttribute('role', name); else element.removeAttribute('role');
      if (name === 'radio' && !element.hasAttribute('aria-checked')) element.setAttribute('aria-checked', 'false');
      if (name === 'status') element.setAttribute('aria-live', 'polite'); else element.removeAttribute('aria-live');
      element.classList.toggle('pressable', element.tagName === 'INPUT' && (name === 'button' || name === 'radio'));
    },
    setChecked: function (id, checked) { elements[id].setAttribute('aria-checked', checked ? 'true' : 'false'); },
    // The controls of one group are owned, for screen readers, by one
    // element of the window named after it.
    setGroup: function (id, name) {
      var element = elements[id], window_ = element.parentNode, group = null;
      window_.querySelectorAll('[role=radiogroup]').forEach(function (g) { if (g.dataset.group === name) group = g; });
      if (group === null) {
        group = document.createElement('div');
        group.setAttribute('role', 'radiogroup');
        group.setAttribute('aria-label', name);
        group.dataset.group = name;
        window_.appendChild(group);
      }
      var owned = (group.getAttribute('aria-owns') || '').split(' ').filter(Boolean);
      if (owned.indexOf(element.id) < 0) owned.push(element.id);
      group.setAttribute('aria-owns', owned.join(' '));
    },

    measure: function (family, pixels, text) {
      var canvas = page.canvas || (page.canvas = document.createElement('canvas'));
      var context = canvas.getContext('2d');
      context.font = pixels + 'px ' + family;
      var metrics = context.measureText(text);
      return [Math.ceil(metrics.width), Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent)];
    },

    setTitle: function (title) { document.title = title; },
    setWindowSize: function (id, width, height) {
      elements[id].style.width = width + 'px';
      elements[id].style.height = height + 'px';
    },
    setWindowColor: function (id, color) { elements[id].style.backgroundColor = color; },
    showWindow: function (id) {
      performance.mark('trompila-shown');
      elements[id].hidden = false;
      requestAnimationFrame(function () { performance.mark('trompila-ready'); });
    },
    closeWindow: function (id) {
      elements[id].hidden = true;
      hideTip();
      post(EVENT_CLOSED, id);
    },

    // The message box: modal; Escape closes it as OK does.
    showBox: function (caption, text) {
      var box = document.getElementById('box');
      box.querySelector('.caption').textContent = caption;
      box.querySelector('.text').textContent = text;
      box.querySelector('button').textContent = texts.ok;
      box.dataset.shown = String(Number(box.dataset.shown || 0) + 1);  // each box told apart, for tests
      hideTip();
      box.showModal();
      box.querySelector('button').focus();
    },

    // What the program does not take itself: it ends the program.
    failure: function (caption, text) { window.alert(caption + '\n\n' + text); },

    // As far as the browser allows: the tab closes where a script may close
    // it; elsewhere the window's controls go and one line says why.
    ended: function () {
      hideTip();
      try { window.close(); } catch (e) { /* refused: the page says it instead */ }
      var screen = document.getElementById('screen');
      while (screen.firstChild) screen.removeChild(screen.firstChild);
      var line = document.createElement('p');
      line.id = 'ended';
      line.textContent = texts.ended;
      screen.appendChild(line);
    },

    startTimer: function (id, milliseconds) { setTimeout(function () { post(EVENT_TIMER, id); }, milliseconds); },
    wake: function () { post(EVENT_WAKE, 0); },

    // The next event, kind * 2^20 + id, or 0 when there is none.
    nextEvent: function () {
      if (queue.length === 0) return 0;
      var event = queue.shift();
      return event.kind * 1048576 + event.id;
    },
    waitForEvent: function () {
      if (queue.length > 0) return Promise.resolve();
      return new Promise(function (resolve) { wakeProgram = resolve; });
    },
    pending: function () { return queue.length; },

    install: function () {
      tip = document.createElement('div');
      tip.id = 'tip';
      tip.setAttribute('role', 'tooltip');
      tip.hidden = true;
      document.body.appendChild(tip);
      document.addEventListener('keydown', hideTip, true);
      var box = document.getElementById('box');
      box.querySelector('button').addEventListener('click', function () { box.close(); });
      box.addEventListener('close', function () { post(EVENT_BOX_CLOSED, 0); });
    }
  };
  return page;
})();

// Only in a page: unit tests run the same code under node, with no DOM.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (typeof document === 'undefined') return;
  performance.mark('trompila-script');
  TrompilaPage.install();
  // Text is measured in the page's fonts: the program starts once every
  // font the page declares is ready (an embedded one is decoded, not
  // fetched).
  if (document.fonts) {
    addRunDependency('fonts');
    var loading = [];
    document.fonts.forEach(function (face) { loading.push(face.load()); });
    var ready = function () { removeRunDependency('fonts'); };
    Promise.all(loading).then(ready, ready);
  }
}]);
