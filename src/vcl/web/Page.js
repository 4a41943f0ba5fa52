// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the platform layer in a browser: the DOM elements
// behind the layer's objects, and the queue of what the user does. The
// program runs on one stack, in its own event loop (Application.cpp):
// nothing here calls into it; each click, key or closing is queued, and
// the program takes the queue's events one at a time, waiting (Asyncify)
// when there is none. Loaded before the program's own code (--pre-js).
var TrompilaPage = (function () {
  'use strict';

  // The numbers shared with the program (TrompilaProtocol, written from
  // its headers by make-protocol.py).
  var EVENT = TrompilaProtocol.EventKind, KIND = TrompilaProtocol.ControlKind;
  // A status's texts are said through the page's live region, as every
  // announcement is: the label itself is plain text (a screen reader
  // would take it for a live region too, and say its words once only).
  var ROLE = TrompilaProtocol.AccessibleRole, ROLES = {};
  ROLES[ROLE.Button] = 'button';
  ROLES[ROLE.RadioButton] = 'radio';
  var ANNOUNCE_DELAY_MS = 100;
  var HINT_DELAY_MS = 700;  // as the desktops rest the pointer before a hint
  var HINT_OFFSET_PX = 20, HINT_MARGIN_PX = 2;  // below the pointer, and off the page's edges
  // The window is drawn as large as the stage holds it whole, up to
  // MAX_SCALE; never so small that a control is under MIN_TARGET_PX on the
  // screen (the least target a finger is given, WCAG 2.2's 2.5.8): there
  // the stage scrolls instead.
  var MAX_SCALE = 1.5, MIN_TARGET_PX = 24;

  var ARROWS = {ArrowLeft: EVENT.ArrowBack, ArrowUp: EVENT.ArrowBack, ArrowRight: EVENT.ArrowOn, ArrowDown: EVENT.ArrowOn};

  var elements = [null];  // by id; 0 is no element
  var queue = [];
  var wakeProgram = null;
  var pendingAnnouncement = null, announceTimer = 0;
  var texts = {ok: 'OK', ended: 'The program has ended. Reload the page to start it again.', turn: ''};
  var fitting = true;

  // The document's selection (a screen reader's caret, Orca 48's among
  // them), where it lies in an element about to be rewritten or hidden,
  // is let go: the browser would move it on to the next text it finds (the
  // live region, after the box), and a screen reader follows the caret
  // there, away from the focus, asked where it is.
  function releaseSelection(element) {
    var selection = document.getSelection();
    if (selection !== null && selection.rangeCount > 0 &&
        (element.contains(selection.anchorNode) || element.contains(selection.focusNode)))
      selection.removeAllRanges();
  }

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
      tip.hidden = false;
      placeTip(x, y);
    }, HINT_DELAY_MS);
  }
  // Below the pointer, moved left and above it where it would pass the
  // page's right or bottom edge, so that it shows whole.
  function placeTip(x, y) {
    var page = document.documentElement;
    var right = window.scrollX + page.clientWidth - HINT_MARGIN_PX;
    var bottom = window.scrollY + page.clientHeight - HINT_MARGIN_PX;
    var left = Math.max(window.scrollX + HINT_MARGIN_PX, Math.min(x, right - tip.offsetWidth));
    var top = y + HINT_OFFSET_PX;
    if (top + tip.offsetHeight > bottom) top = Math.max(window.scrollY + HINT_MARGIN_PX, y - HINT_OFFSET_PX / 2 - tip.offsetHeight);
    tip.style.left = left + 'px';
    tip.style.top = top + 'px';
  }

  // The shown window scaled to the stage (MAX_SCALE, MIN_TARGET_PX); where
  // it cannot be scaled whole, a touch screen held upright is asked to be
  // turned, in the window's own face. There, whatever its scale, only the
  // window's beginning shows: it is drawn as large as ever, the easiest to
  // touch and the most of the screen used, from the stage's left edge (the
  // rest is scrolled to). Worked out from the sizes the window and its
  // controls were given, so that a window about to show is fitted before
  // the page lays it out.
  var sizes = new WeakMap();  // element: [width, height]
  function shownWindow() {
    var found = null;
    document.querySelectorAll('#screen > .window').forEach(function (w) { if (!w.hidden) found = w; });
    return found;
  }
  function fit(window_) {
    if (window_ === undefined) window_ = shownWindow();
    var screen = document.getElementById('screen'), turn = document.getElementById('turn');
    if (window_ === null || !fitting) {
      if (window_ !== null) window_.style.transform = '';
      screen.style.width = screen.style.height = '';
      screen.style.margin = fitting ? '' : '0';  // at the page's top left corner, on whole pixels
      turn.hidden = true;
      return;
    }
    var size = sizes.get(window_) || [0, 0], width = size[0], height = size[1], smallest = Infinity;
    window_.querySelectorAll('input.control, button.control').forEach(function (control) {
      var placed = sizes.get(control);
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
    turn.hidden = !(cramped && upright && texts.turn);
    if (cramped) scale = turn.hidden ? least : Math.max(least, MAX_SCALE);
    if (!turn.hidden) {
      var label = window_.querySelector('div.control');
      turn.style.fontFamily = label !== null ? label.style.fontFamily : '';
    }
    window_.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    screen.style.width = Math.floor(width * scale) + 'px';
    screen.style.height = Math.floor(height * scale) + 'px';
    if (!tip.hidden) hideTip();
  }

  // What the user does to a window's controls reaches the program as
  // events, through listeners of the window's (the controls have none of
  // their own, which would cost each control as it is made): each event is
  // taken by the edit box or button it happened to, a label takes none.
  function controlOf(event) {
    var element = event.target;
    if (!(element instanceof Element) || element.tagName === 'DIV' || !element.classList.contains('control'))
      return null;
    var id = Number(element.id.slice(1));
    return elements[id] === element ? {element: element, id: id} : null;
  }
  function listen(window_) {
    window_.addEventListener('click', function (event) {
      var control = controlOf(event);
      if (control === null) return;
      hideTip();
      post(EVENT.Click, control.id);
      if (control.element.classList.contains('field') && document.activeElement !== control.element)
        control.element.focus();
    });
    window_.addEventListener('pointerover', function (event) {
      var control = controlOf(event);
      if (control !== null) restOn(control.element, event);
    });
    window_.addEventListener('pointermove', function (event) {
      var control = controlOf(event);
      if (control !== null && tip.hidden) restOn(control.element, event);
    });
    window_.addEventListener('pointerout', function (event) { if (controlOf(event) !== null) hideTip(); });
    window_.addEventListener('pointerdown', function (event) { if (controlOf(event) !== null) hideTip(); });
    // A text box: a read-only one takes no typing, pasting or dropping.
    window_.addEventListener('input', function (event) {
      var control = controlOf(event);
      if (control === null) return;
      if (control.element.readOnly) control.element.value = control.element.dataset.text || '';
      else post(EVENT.Text, control.id);
    });
    // A pressed box: Space and Enter press it once however long the key is
    // held; the arrows move among a group's choices.
    window_.addEventListener('keydown', function (event) {
      var control = controlOf(event);
      if (control === null || !control.element.classList.contains('field')) return;
      var arrow = ARROWS[event.key];
      if (arrow !== undefined && control.element.getAttribute('role') === 'radio') {
        event.preventDefault();
        post(arrow, control.id);
        return;
      }
      if (event.key !== ' ' && event.key !== 'Enter') return;
      event.preventDefault();
      if (!event.repeat) post(EVENT.Key, control.id);
    });
    window_.addEventListener('keyup', function (event) {
      var control = controlOf(event);
      if (control !== null && control.element.classList.contains('field') && event.key === ' ') event.preventDefault();
    });
  }

  // A box given a button's or a radio button's role becomes a <button>
  // (HTML gives an <input> neither role) that looks as the box did. It
  // takes the focus when clicked, as a box does (Safari leaves a clicked
  // button unfocused), and takes keys as a box (listen).
  function pressedBox(id) {
    var box = elements[id], button = document.createElement('button');
    Array.prototype.forEach.call(box.attributes, function (attribute) {
      if (['type', 'spellcheck', 'autocomplete', 'readonly', 'style'].indexOf(attribute.name) < 0)
        button.setAttribute(attribute.name, attribute.value);
    });
    button.style.cssText = box.style.cssText;  // the policy refuses a style attribute, not the style's object
    button.type = 'button';
    button.classList.add('field');
    button.textContent = box.value;
    button.disabled = box.disabled;
    if (tipOwner === box) hideTip();
    box.replaceWith(button);
    elements[id] = button;
    sizes.set(button, sizes.get(box));
    return button;
  }

  // Each element is known by its number here, and by the id "e<number>"
  // to the page's tools (a screen reader's tree, a test's driver).
  function add(element) {
    elements.push(element);
    element.id = 'e' + (elements.length - 1);
    return elements.length - 1;
  }

  var page = {
    setTexts: function (ok, ended, turn) {
      texts.ok = ok;
      texts.ended = ended;
      texts.turn = turn;
      document.getElementById('turn').textContent = turn;
    },
    // Off for a test of the window's own layout, which places the pointer
    // by the window's pixels.
    setFitting: function (enabled) { fitting = enabled; fit(); },

    newWindow: function () {
      performance.mark('trompila-window');
      var window_ = document.createElement('div');
      window_.className = 'window';
      window_.hidden = true;
      listen(window_);
      document.getElementById('screen').appendChild(window_);
      return add(window_);
    },

    newControl: function (windowId, kind) {
      var element;
      if (kind === KIND.Edit) {
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
      } else if (kind === KIND.Label) {
        element = document.createElement('div');
        element.className = 'label';
      } else {
        element = document.createElement('button');
        element.type = 'button';
      }
      element.classList.add('control');
      var id = add(element);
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
      sizes.set(elements[id], [width, height]);
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },

    setText: function (id, text) {
      var element = elements[id];
      element.dataset.text = text;
      if (element.tagName === 'INPUT') element.value = text; else element.textContent = text;
    },
    text: function (id) { return elements[id].tagName === 'INPUT' ? elements[id].value : elements[id].textContent; },

    setFont: function (id, family, pixels) {
      elements[id].style.fontFamily = family;
      elements[id].style.fontSize = pixels + 'px';
    },

    setColors: function (id, background, text) {
      elements[id].style.backgroundColor = background;
      elements[id].style.color = text;
    },
    // The mark lies over the paint as a shape of its own (the page's
    // style draws it), in the text's color as the page resolves it, placed
    // from the box's outer edge; its outline is a path in its square.
    setMark: function (id, path, left, top, side) {
      var element = elements[id];
      element.classList.toggle('marked', path !== '');
      if (path) {
        element.style.setProperty('--mark', 'path(evenodd, "' + path + '")');
        element.style.setProperty('--mark-left', left + 'px');
        element.style.setProperty('--mark-top', top + 'px');
        element.style.setProperty('--mark-side', side + 'px');
      }
    },

    // A hidden control is disabled too: nothing may activate it.
    setVisible: function (id, visible) {
      var element = elements[id];
      element.hidden = !visible;
      if (element.tagName !== 'DIV') element.disabled = !visible;
      if (!visible && tipOwner === element) hideTip();
    },

    // A pressed box (a <button>) takes no typing either way.
    setReadOnly: function (id, readOnly) {
      elements[id].dataset.readOnly = String(readOnly);
      if (elements[id].tagName === 'INPUT') elements[id].readOnly = readOnly;
    },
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
    setTabStop: function (id) { elements[id].tabIndex = 0; },
    // Brought into view in the next frame, which lays the page out anyway:
    // a window just shown is not laid out twice.
    focus: function (id) {
      var element = elements[id];
      element.focus({preventScroll: true});
      requestAnimationFrame(function () {
        if (document.activeElement === element) element.scrollIntoView({block: 'nearest', inline: 'nearest'});
      });
    },
    hasFocus: function (id) { return document.activeElement === elements[id]; },

    // A box pressed as a button or a radio button; a button's own role is
    // left to it.
    setRole: function (id, role) {
      var element = elements[id], name = ROLES[role] || '';
      if (name && element.tagName === 'INPUT') element = pressedBox(id);
      if (name === 'radio') {
        element.setAttribute('role', name);
        if (!element.hasAttribute('aria-checked')) element.setAttribute('aria-checked', 'false');
      } else {
        element.removeAttribute('role');
        element.removeAttribute('aria-checked');
      }
    },
    setChecked: function (id, checked) { elements[id].setAttribute('aria-checked', checked ? 'true' : 'false'); },
    // The controls of one group lie in one element of the window named
    // after it, which takes no room: they keep their places in the window.
    setGroup: function (id, name) {
      var element = elements[id], window_ = element.closest('.window'), group = null;
      window_.querySelectorAll('[role=radiogroup]').forEach(function (g) { if (g.dataset.group === name) group = g; });
      if (group === null) {
        group = document.createElement('div');
        group.setAttribute('role', 'radiogroup');
        group.setAttribute('aria-label', name);
        group.dataset.group = name;
        window_.insertBefore(group, element);
      }
      if (element.parentNode !== group) group.appendChild(element);
    },

    // The page's order is the order screen readers read in, and Tab's:
    // each element is moved only where it is out of place, so that the
    // focus stays where it is.
    arrange: function (windowId, ids) {
      var window_ = elements[windowId], last = new Map();
      function putNext(parent, node) {
        if (last.get(parent) === node) return;
        var previous = last.get(parent), wanted = previous ? previous.nextSibling : parent.firstChild;
        if (wanted !== node) parent.insertBefore(node, wanted);
        last.set(parent, node);
      }
      ids.forEach(function (id) {
        var element = elements[id], group = element.parentNode;
        if (group === window_) return putNext(window_, element);
        putNext(window_, group);
        putNext(group, element);
      });
    },

    measure: function (family, pixels, text) {
      var canvas = page.canvas || (page.canvas = document.createElement('canvas'));
      var context = canvas.getContext('2d');
      context.font = pixels + 'px ' + family;
      var metrics = context.measureText(text);
      return [Math.ceil(metrics.width), Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent)];
    },

    // The tab's title, and the page's heading, which only screen readers see.
    setTitle: function (title) {
      document.title = title;
      document.getElementById('heading').textContent = title;
    },
    setWindowSize: function (id, width, height) {
      sizes.set(elements[id], [width, height]);
      elements[id].style.width = width + 'px';
      elements[id].style.height = height + 'px';
      fit();
    },
    setWindowColor: function (id, color) { elements[id].style.backgroundColor = color; },
    file: function () { return decodeURIComponent(location.pathname.split('/').pop()) || 'index.html'; },

    // Said politely by screen readers: the last text of one turn of the
    // program (a new list's instruction, not the choice it set back), in
    // the live region emptied just before, so that words said before are
    // said again. Kept in announced, in order, for the page's tests.
    announced: [],
    announce: function (text) {
      var region = document.getElementById('announcer');
      if (pendingAnnouncement === null) {
        releaseSelection(region);
        region.textContent = '';
        announceTimer = setTimeout(function () {
          releaseSelection(region);
          region.textContent = pendingAnnouncement;
          page.announced.push(pendingAnnouncement);
          pendingAnnouncement = null;
        }, ANNOUNCE_DELAY_MS);
      }
      pendingAnnouncement = text;
    },
    showWindow: function (id) {
      performance.mark('trompila-shown');
      fit(elements[id]);
      elements[id].hidden = false;
      document.getElementById('stage').classList.remove('waiting');
      // (marked once the frame that shows it has been drawn)
      requestAnimationFrame(function () { setTimeout(function () { performance.mark('trompila-ready'); }); });
    },
    closeWindow: function (id) {
      elements[id].hidden = true;
      fit();
      hideTip();
      post(EVENT.Closed, id);
    },

    // The message box: modal; Escape closes it as OK does.
    showBox: function (caption, text) {
      var box = document.getElementById('box');
      box.querySelector('.caption').textContent = caption;
      box.querySelector('.text').textContent = text;
      box.querySelector('button').textContent = texts.ok;
      box.dataset.shown = String(Number(box.dataset.shown || 0) + 1);  // each box told apart, for tests
      hideTip();
      // What the live region said before is not said again as the box
      // leaves the page to screen readers once more, and what it was about
      // to say is not said over the box. The selection the browser left on
      // the control last pressed is let go with the window: kept, it would
      // be moved into the box's caption, and a screen reader's caret with
      // it, away from OK.
      clearTimeout(announceTimer);
      pendingAnnouncement = null;
      releaseSelection(document.body);
      document.getElementById('announcer').textContent = '';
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
      fit();
      var line = document.createElement('p');
      line.id = 'ended';
      line.textContent = texts.ended;
      screen.appendChild(line);
    },

    startTimer: function (id, milliseconds) { setTimeout(function () { post(EVENT.Timer, id); }, milliseconds); },
    wake: function () { post(EVENT.Wake, 0); },

    // The next event, packed as TrompilaProtocol says, or none (0).
    nextEvent: function () {
      if (queue.length === 0) return EVENT.None;
      var event = queue.shift();
      return event.kind * TrompilaProtocol.eventKindUnit + event.id;
    },
    waitForEvent: function () {
      followAlone();  // the program waits for the user having made less than the first state
      if (queue.length > 0) return Promise.resolve();
      return new Promise(function (resolve) { wakeProgram = resolve; });
    },

    // The program takes its first state over (below) in slices of at most
    // about SLICE_MS, with the page's turn between them: the window shows
    // already, and a click or a key meanwhile is answered at once by the
    // browser (a pressed look, the focus moving), queued for the program.
    due: function () {
      if (firstState === null) return false;
      var now = performance.now();
      if (sliceStart === 0) sliceStart = now;
      return now - sliceStart > SLICE_MS;
    },
    pause: function () {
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
    },

    install: function () {
      if (tip !== null) return;
      tip = document.createElement('div');
      tip.id = 'tip';
      tip.setAttribute('role', 'tooltip');
      tip.hidden = true;
      document.querySelector('main').appendChild(tip);
      document.addEventListener('keydown', hideTip, true);
      window.addEventListener('resize', function () { fit(); });  // a turned device, a resized window, the browser's zoom
      var box = document.getElementById('box');
      box.querySelector('button').addEventListener('click', function () {
        releaseSelection(box);
        box.close();
      });
      box.addEventListener('cancel', function () { releaseSelection(box); });  // Escape
      box.addEventListener('close', function () { post(EVENT.BoxClosed, 0); });
      // The box's one control keeps the focus: a screen reader that puts
      // its caret in the box's text as the box comes (Orca 48) has the
      // browser focus the box itself, where Enter would press nothing.
      box.addEventListener('focus', function (event) {
        if (event.target === box) box.querySelector('button').focus();
      });
    }
  };

  // The first state: the window as the program first makes it, made from
  // the record of the program's own calls up to its first wait for the
  // user (first-state.mjs, as the page was built) while the page loads,
  // so that it shows before the program is even compiled; what the user
  // does to it meanwhile is queued as ever. The program then makes the
  // same calls over again: one the page has made already is passed over
  // (made with other arguments, such as a label's size measured in the
  // page's fonts, it is made), a question is answered as ever. Where the
  // program goes another way, or waits for the user having made less, the
  // page follows the program alone (followAlone).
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
  function followAlone() {
    if (firstState === null) return;
    var focused = document.activeElement !== null ? document.activeElement.id : '';
    firstState = null;
    hideTip();
    elements.forEach(function (element) {
      if (element !== null && element.parentNode !== null) element.parentNode.removeChild(element);
    });
    elements = [null];
    var calls = taken;
    taken = [];
    calls.forEach(function (call) { made[call[0]].apply(page, call[1]); });
    requestAnimationFrame(function () {
      var element = focused === '' ? null : document.getElementById(focused);
      if (element !== null && element.closest('.window') !== null) element.focus({preventScroll: true});
    });
  }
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
  return page;
})();

// The first state, where the page carries one (make-page.py), made as
// the page loads; not where the page has said already that the program
// cannot start.
if (typeof document !== 'undefined' && typeof TrompilaFirstState !== 'undefined' &&
    document.getElementById('cannot-start') === null) {
  TrompilaPage.install();
  TrompilaPage.makeFirstState(TrompilaFirstState);
}

// Only in a page: unit tests run the same code under node, with no DOM.
// The program's WebAssembly travels inside the page as text, compressed
// (TrompilaWasm, as make-page.py writes it): it is inflated here and
// compiled off the page's thread while the page goes on loading. Where the
// browser refuses it, the program aborts, and the page says that it cannot
// start.
// Where the page has made the window already (its first state), this waits
// until the window has been drawn.
if (typeof document !== 'undefined') Module['instantiateWasm'] = function (imports, done) {
  function start() {
    var text = TrompilaWasm, packed;
    if (typeof Uint8Array.fromBase64 === 'function') {
      packed = Uint8Array.fromBase64(text);
    } else {
      var binary = atob(text);
      packed = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) packed[i] = binary.charCodeAt(i);
    }
    new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'))).arrayBuffer()
      .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (result) { done(result.instance, result.module); }, abort);
  }
  if (TrompilaPage.madeFirstState()) requestAnimationFrame(function () { setTimeout(start); });
  else start();
  return {};
};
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
