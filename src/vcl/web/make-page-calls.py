#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make-page-calls.py: the C++ side of the page's calls, from their one
table (page-calls.txt, which says how it is read).

  make-page-calls.py --header PageCalls.h --source PageCalls.cpp page-calls.txt

PageCalls.h declares each call's C++ function in vcl::dom and its kind's
enumeration (PageMakes, PageDraws, PageAsks, PageActs, PageOwn), which
make-protocol.py then writes out for the page's script. PageCalls.cpp
defines each function as one call of the page's method, its arguments
handed over as the page takes them.
"""
import argparse
import re
import sys

KINDS = {"makes": "PageMakes", "draws": "PageDraws", "asks": "PageAsks", "acts": "PageActs", "own": "PageOwn"}

# A parameter's type: (its C++ parameter, the glue's parameters, the
# arguments the function hands the glue, the page's argument in the glue).
PARAMETERS = {
    "int": ("int {0}", "int {0}", "{0}", "{0}"),
    "bool": ("bool {0}", "int {0}", "{0} ? 1 : 0", "{0} !== 0"),
    "String": ("const String& {0}", "const char* {0}", "{0}.c_str()", "UTF8ToString({0})"),
    "ControlKind": ("ControlKind {0}", "int {0}", "static_cast<int>({0})", "{0}"),
    "AccessibleRole": ("AccessibleRole {0}", "int {0}", "static_cast<int>({0})", "{0}"),
    "IntList": ("const std::vector<int>& {0}", "const int* {0}, int {0}Count",
                "{0}.data(), static_cast<int>({0}.size())",
                "Array.from(HEAP32.subarray({0} >> 2, ({0} >> 2) + {0}Count))"),
}
RETURNS = {"void", "int", "bool", "String", "TextExtent", "async"}
NAME = re.compile(r"[A-Za-z]\w*$")


class Call:
    def __init__(self, kind, page, cpp, returns, parameters, comment):
        self.kind, self.page, self.cpp, self.returns = kind, page, cpp, returns
        self.parameters, self.comment = parameters, comment

    def glue(self):
        return "page_" + self.page

    def declaration(self):
        returned = "void" if self.returns == "async" else self.returns
        parameters = ", ".join(PARAMETERS[kind][0].format(name) for name, kind in self.parameters)
        return "%s %s(%s)" % (returned, self.cpp, parameters)

    def page_call(self):
        arguments = ", ".join(PARAMETERS[kind][3].format(name) for name, kind in self.parameters)
        return "TrompilaPage.%s(%s)" % (self.page, arguments)

    def em_js(self):
        parameters = [PARAMETERS[kind][1].format(name) for name, kind in self.parameters]
        call = self.page_call()
        if self.returns == "async":
            return "EM_ASYNC_JS(void, %s, (%s), { await %s; });" % (self.glue(), ", ".join(parameters), call)
        if self.returns == "TextExtent":
            parameters.append("int* extent")
            body = ("var measured = %s; HEAP32[extent >> 2] = measured[0]; "
                    "HEAP32[(extent >> 2) + 1] = measured[1];" % call)
            return "EM_JS(void, %s, (%s), { %s });" % (self.glue(), ", ".join(parameters), body)
        if self.returns == "String":
            body = ("var text = %s; var size = lengthBytesUTF8(text) + 1; var copy = _malloc(size); "
                    "stringToUTF8(text, copy, size); return copy;" % call)
            return "EM_JS(char*, %s, (%s), { %s });" % (self.glue(), ", ".join(parameters), body)
        if self.returns == "bool":
            return "EM_JS(int, %s, (%s), { return %s ? 1 : 0; });" % (self.glue(), ", ".join(parameters), call)
        if self.returns == "int":
            return "EM_JS(int, %s, (%s), { return %s; });" % (self.glue(), ", ".join(parameters), call)
        return "EM_JS(void, %s, (%s), { %s; });" % (self.glue(), ", ".join(parameters), call)

    def definition(self):
        arguments = [PARAMETERS[kind][2].format(name) for name, kind in self.parameters]
        if self.returns == "TextExtent":
            body = ("int extent[2] = {0, 0}; %s(%s); return {extent[0], extent[1]};"
                    % (self.glue(), ", ".join(arguments + ["extent"])))
        else:
            call = "%s(%s)" % (self.glue(), ", ".join(arguments))
            body = {"String": "return Taken(%s);", "bool": "return %s != 0;", "int": "return %s;"}.get(
                self.returns, "%s;") % call
        return "%s { %s }" % (self.declaration(), body)


def fail(path, number, why):
    sys.exit("%s:%d: %s" % (path, number, why))


def read(path):
    calls, comment = [], []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            line = line.strip()
            if line.startswith("//"):
                comment.append(line)
                continue
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if len(words) < 4:
                fail(path, number, "a call needs its kind, its two names and what it returns")
            kind, page, cpp, returns = words[:4]
            if kind not in KINDS or not NAME.match(page):
                fail(path, number, "no kind %r, or no page name %r" % (kind, page))
            if (kind == "own") != (cpp == "-"):
                fail(path, number, "the page's own calls, and only they, have no C++ side")
            parameters = []
            for word in words[4:]:
                name, _, type_ = word.partition(":")
                if type_ not in PARAMETERS or not NAME.match(name):
                    fail(path, number, "cannot read the parameter %r" % word)
                parameters.append((name, type_))
            if kind != "own" and (not NAME.match(cpp) or returns not in RETURNS):
                fail(path, number, "no C++ name %r, or no return type %r" % (cpp, returns))
            if any(call.page == page for call in calls):
                fail(path, number, "%s is written twice" % page)
            calls.append(Call(kind, page, cpp, returns, parameters, comment))
            comment = []
    return calls


def header(calls, table):
    lines = ["// Written by make-page-calls.py from %s: edit that, not this." % table,
             "#pragma once", "",
             '#include "vcl/Peers.h"', '#include "vcl/System.h"', "", "#include <vector>", "",
             "namespace vcl::dom {", ""]
    for kind, name in KINDS.items():
        lines.append("enum class %s { %s };" % (name, ", ".join(call.page for call in calls if call.kind == kind)))
    lines.append("")
    for call in calls:
        if call.kind != "own":
            lines.extend(call.comment)
            lines.append(call.declaration() + ";")
    lines += ["", "}  // namespace vcl::dom", ""]
    return "\n".join(lines)


def source(calls, table):
    glued = [call for call in calls if call.kind != "own"]
    lines = ["// Written by make-page-calls.py from %s: edit that, not this." % table,
             '#include "vcl/web/PageCalls.h"', "", "#include <emscripten.h>", "", "#include <cstdlib>", "",
             "namespace {", ""]
    lines += [call.em_js() for call in glued]
    lines += ["", "// A string the page made on the program's heap, taken over.",
              "String Taken(char* text)", "{", "    String copy(text);", "    std::free(text);",
              "    return copy;", "}", "", "}  // namespace", "", "namespace vcl::dom {", ""]
    lines += [call.definition() for call in glued]
    lines += ["", "}  // namespace vcl::dom", ""]
    return "\n".join(lines)


def write(path, text):
    try:
        with open(path, encoding="utf-8") as file:
            if file.read() == text:
                return  # left as it is, so that nothing is built again for it
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("table")
    options = parser.parse_args()
    calls = read(options.table)
    name = options.table.rsplit("/", 1)[-1]
    write(options.header, header(calls, name))
    write(options.source, source(calls, name))


if __name__ == "__main__":
    main()
