#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make-page.py: one self-contained HTML page for a program built for the
browser, from Page.html: the program's script (emscripten's, with its
WebAssembly inside), its fonts and its icon, all inline, under a Content
Security Policy that allows this page's own code and nothing else.

  make-page.py --template Page.html --program trompila.js --output trompila.html
               --title TROMPILA --language fr --icon icon.png
               [--font "Comic Neue=ComicNeue-Regular.woff2"]
               [--before "Module.onExit = ..."] [--site]

--site makes the page of an installable site: it names the web app
manifest and registers the service worker beside it. --allow-eval lets a
test driver run scripts in the page.
"""
import argparse
import base64
import hashlib


def data_url(path, kind):
    with open(path, "rb") as file:
        return "data:%s;base64,%s" % (kind, base64.b64encode(file.read()).decode("ascii"))


def digest(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--language", default="en")
    parser.add_argument("--icon", required=True)
    parser.add_argument("--font", action="append", default=[])
    parser.add_argument("--before", default="")
    parser.add_argument("--site", action="store_true")
    parser.add_argument("--allow-eval", action="store_true")
    options = parser.parse_args()

    with open(options.template, encoding="utf-8") as file:
        page = file.read()
    with open(options.program, encoding="utf-8") as file:
        program = file.read()

    fonts = ""
    for font in options.font:
        family, path = font.split("=", 1)
        fonts += '@font-face { font-family: "%s"; src: local("%s"), url(%s) format("woff2"); }\n' % (
            family, family, data_url(path, "font/woff2"))

    before = "var Module = {};\n" + options.before
    head = ""
    if options.site:
        head = '<link rel="manifest" href="manifest.webmanifest">'
        before += ("\nif ('serviceWorker' in navigator && location.protocol !== 'file:')\n"
                   "  navigator.serviceWorker.register('sw.js');\n")
    scripts = [before, program]

    page = page.replace("@FONTS@", fonts)
    style = page[page.index("<style>") + len("<style>"):page.index("</style>")]
    policy = "; ".join([
        "default-src 'none'",
        "script-src %s 'wasm-unsafe-eval'%s" % (" ".join(digest(script) for script in scripts),
                                                " 'unsafe-eval'" if options.allow_eval else ""),
        "style-src %s" % digest(style),
        "font-src data:",
        # an installed site's browser loads the manifest's icons under
        # the page's policy
        "img-src data:%s" % (" 'self'" if options.site else ""),
        "connect-src data:",  # the program's own WebAssembly, inside the page
    ] + (["manifest-src 'self'", "worker-src 'self'"] if options.site else []))
    for mark, text in (("@LANGUAGE@", options.language), ("@POLICY@", policy), ("@TITLE@", options.title),
                       ("@ICON@", data_url(options.icon, "image/png")), ("@HEAD@", head)):
        page = page.replace(mark, text)
    page = page.replace("@SCRIPTS@", "\n".join("<script>%s</script>" % script for script in scripts))
    with open(options.output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
