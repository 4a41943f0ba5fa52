// SPDX-License-Identifier: GPL-3.0-or-later
// The DOM side of the layer's windows and controls: a window is a <div>,
// an edit box an <input>, a label a <div>, a button a <button>; each change
// the program tells goes straight to its element.
(function (page, parts) {
  'use strict';

  var KIND = TrompilaProtocol.ControlKind, ROLE = TrompilaProtocol.AccessibleRole;
  // A status's texts are said through the page's live region, as every
  // announcement is: the label itself is plain text (a screen reader
  // would take it for a live region too, and say its words once only).
  var ROLES = {};
  ROLES[ROLE.Button] = 'button';
  ROLES[ROLE.RadioButton] = 'radio';
  var elements = parts.elements, canvas = null;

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
    parts.hideTipOf(box);
    box.replaceWith(button);
    elements[id] = button;
    parts.sizes.set(button, parts.sizes.get(box));
    return button;
  }

  Object.assign(page, {
    newWindow: function () {
      performance.mark('trompila-window');
      var window_ = document.createElement('div');
      window_.className = 'window';
      window_.hidden = true;
      parts.listen(window_);
      document.getElementById('screen').appendChild(window_);
      return parts.add(window_);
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
      var id = parts.add(element);
      element.style.zIndex = String(id);  // later controls lie over earlier ones
      elements[windowId].appendChild(element);
      return id;
    },
    remove: function (id) {
      var element = elements[id];
      if (element && element.parentNode) element.parentNode.removeChild(element);
      parts.hideTipOf(element);
      elements[id] = null;
    },

    place: function (id, left, top, width, height) {
      var style = elements[id].style;
      parts.sizes.set(elements[id], [width, height]);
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
    // style draws it), in the text's color as the page resolves it; its
    // outline is a path in the box's pixels, from its outer edge.
    setMark: function (id, path) {
      var element = elements[id];
      element.classList.toggle('marked', path !== '');
      if (path) element.style.setProperty('--mark', 'path(evenodd, "' + path + '")');
    },

    // A hidden control is disabled too: nothing may activate it.
    setVisible: function (id, visible) {
      var element = elements[id];
      element.hidden = !visible;
      if (element.tagName !== 'DIV') element.disabled = !visible;
      if (!visible) parts.hideTipOf(element);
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
      canvas = canvas || document.createElement('canvas');
      var context = canvas.getContext('2d');
      context.font = pixels + 'px ' + family;
      var metrics = context.measureText(text);
      return [Math.ceil(metrics.width), Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent)];
    },

    // The tab's title, and the page's heading, which only screen readers see.
    setWindowSize: function (id, width, height) {
      parts.sizes.set(elements[id], [width, height]);
      elements[id].style.width = width + 'px';
      elements[id].style.height = height + 'px';
      parts.fit();
    },
    setWindowColor: function (id, color) { elements[id].style.backgroundColor = color; },
    showWindow: function (id) {
      performance.mark('trompila-shown');
      parts.fit(elements[id]);
      elements[id].hidden = false;
      document.getElementById('stage').classList.remove('waiting');
      // (marked once the frame that shows it has been drawn)
      requestAnimationFrame(function () { setTimeout(function () { performance.mark('trompila-ready'); }); });
    },
    closeWindow: function (id) {
      elements[id].hidden = true;
      parts.fit();
      parts.hideTip();
      parts.post(parts.EVENT.Closed, id);
    }
  });
})(TrompilaPage, TrompilaPageParts);
