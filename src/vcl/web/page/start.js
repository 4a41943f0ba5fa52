// SPDX-License-Identifier: GPL-3.0-or-later
// The page made ready for the program, and the program started.
(function (page, parts) {
  'use strict';

  page.install = function () {
    if (!parts.installTip()) return;
    window.addEventListener('resize', function () { parts.fit(); });  // a turned device, a resized window, the browser's zoom
    parts.installBox();
  };
})(TrompilaPage, TrompilaPageParts);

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
