#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make-page.py: one self-contained HTML page for a program built for the
browser, from Page.html: the program's script (emscripten's, with its
WebAssembly inside), its fonts and its icon, all inline, under a Content
Security Policy that allows this page's own code and nothing else.

  make-page.py --template Page.html --program trompila.js --output trompila.html
               --title TROMPILA --description "…" --language fr --icon icon.png
               [--font "Comic Neue=ComicNeue-Regular.woff2"]
               [--before "Module.onExit = ..."] [--site] [--first-state calls.json]

--site makes the page of an installable site: it names the web app
manifest and registers the service worker beside it. --first-state gives
the record of the program's first calls to its page (first-state.mjs),
from which the page makes the program's window as it loads. --allow-eval lets a
test driver run scripts in the page.
"""
import argparse
import base64
import hashlib
import html
import json
import re
import zlib

# What the page says, in its language, where the program cannot run: with
# JavaScript off (a <noscript> text), and where it cannot start (a browser
# too old for the page's policy or its features, or one that refuses
# WebAssembly).
PAGE_TEXTS = {
    "en": {
        "noscript": "{title} needs JavaScript: turn it on for this page.",
        "cannot_start": "{title} cannot start: this browser is too old, or it refuses WebAssembly.",
    },
    "fr": {
        "noscript": "{title} a besoin de JavaScript : activez-le pour cette page.",
        "cannot_start": "{title} ne peut pas démarrer : ce navigateur est trop ancien, ou il refuse WebAssembly.",
    },
}

# Put first in the page's script: until the program has started, a browser
# that lacks what the page needs, an abort, or an error that nothing caught
# (WebAssembly refused) leaves one line in the window's place instead of a
# blank page.
START_GUARD = """(function () {
  var started = false;
  function cannotStart() {
    if (started) return;
    var screen = document.getElementById('screen');
    while (screen.firstChild) screen.removeChild(screen.firstChild);
    var line = document.createElement('p');
    line.id = 'cannot-start';
    line.textContent = %s;
    screen.appendChild(line);
  }
  Module.onRuntimeInitialized = function () { started = true; };
  Module.onAbort = cannotStart;
  window.addEventListener('error', cannotStart);  // a WebAssembly compilation refused, say
  if (typeof WebAssembly !== 'object' || typeof HTMLDialogElement !== 'function' ||
      typeof DecompressionStream !== 'function' ||  // the program travels compressed
      !('fontBoundingBoxAscent' in TextMetrics.prototype)) cannotStart();  // text is measured with it
})();
"""


def data_url(path, kind):
    with open(path, "rb") as file:
        return "data:%s;base64,%s" % (kind, base64.b64encode(file.read()).decode("ascii"))


# Emscripten's script carries the program's WebAssembly as a data: address
# in base64, which compression can barely shrink: the page carries it
# compressed (zlib's format) instead, in base64 in TrompilaWasm, which the
# page's script inflates (page/start.js); the runtime's own address is left
# empty, since the page compiles the program itself. About a third of the
# page's size, compressed or not.
WASM_DATA = re.compile(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)")


def compressed_program(program):
    found = WASM_DATA.search(program)
    if not found:
        raise SystemExit("make-page.py: no WebAssembly found in the program's script")
    packed = base64.b64encode(zlib.compress(base64.b64decode(found.group(1)), 9)).decode("ascii")
    return 'var TrompilaWasm = "%s";\n' % packed + program[:found.start(1)] + program[found.end(1):]


def digest(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--description", required=True)  # what a search engine shows of the page
    parser.add_argument("--language", default="en")
    parser.add_argument("--icon", required=True)
    parser.add_argument("--font", action="append", default=[])
    parser.add_argument("--before", default="")
    parser.add_argument("--site", action="store_true")
    parser.add_argument("--allow-eval", action="store_true")
    parser.add_argument("--first-state")
    options = parser.parse_args()

    with open(options.template, encoding="utf-8") as file:
        page = file.read()
    with open(options.program, encoding="utf-8") as file:
        program = compressed_program(file.read())

    fonts = ""
    for font in options.font:
        family, path = font.split("=", 1)
        fonts += '@font-face { font-family: "%s"; src: local("%s"), url(%s) format("woff2"); }\n' % (
            family, family, data_url(path, "font/woff2"))

    texts = {key: text.format(title=options.title)
             for key, text in PAGE_TEXTS.get(options.language, PAGE_TEXTS["en"]).items()}
    before = "var Module = {};\n" + START_GUARD % json.dumps(texts["cannot_start"]) + options.before
    if options.first_state:
        with open(options.first_state, encoding="utf-8") as file:
            calls = json.dumps(json.load(file), ensure_ascii=False, separators=(",", ":"))
        before += "\nvar TrompilaFirstState = %s;\n" % calls.replace("</", "<\\/")  # never ends the script
    head = ""
    if options.site:
        head = '<link rel="manifest" href="manifest.webmanifest">'
        before += ("\nif ('serviceWorker' in navigator && location.protocol !== 'file:')\n"
                   "  window.addEventListener('load', function () { navigator.serviceWorker.register('sw.js'); });\n")
    scripts = [before, program]

    page = page.replace("@FONTS@", fonts)
    style = page[page.index("<style>") + len("<style>"):page.index("</style>")]
    # A site's page loads its web app manifest from its own folder. Safari's
    # engine knows no manifest-src (it says so on every load), so there the
    # default allows the site's own files, and every other kind of load
    # the page might make is named, as narrowly as the page alone.
    policy = "; ".join([
        "default-src %s" % ("'self'" if options.site else "'none'"),
        "script-src %s 'wasm-unsafe-eval'%s" % (" ".join(digest(script) for script in scripts),
                                                " 'unsafe-eval'" if options.allow_eval else ""),
        "style-src %s" % digest(style),
        "font-src data:",
        # an installed site's browser loads the manifest's icons under
        # the page's policy
        "img-src data:%s" % (" 'self'" if options.site else ""),
        # the program's own WebAssembly, inside the page; and the page's
        # own server, whose robots.txt an audit of the page reads from it
        "connect-src 'self' data:",
    ] + (["worker-src 'self'", "child-src 'none'", "frame-src 'none'", "media-src 'none'", "object-src 'none'"]
         if options.site else []))
    for mark, text in (("@LANGUAGE@", options.language), ("@POLICY@", policy), ("@TITLE@", options.title),
                       ("@DESCRIPTION@", html.escape(options.description)),
                       ("@ICON@", data_url(options.icon, "image/png")), ("@HEAD@", head),
                       ("@NOSCRIPT@", html.escape(texts["noscript"]))):
        page = page.replace(mark, text)
    page = page.replace("@SCRIPTS@", "\n".join("<script>%s</script>" % script for script in scripts))
    with open(options.output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
