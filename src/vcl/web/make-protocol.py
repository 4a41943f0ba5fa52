#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make-protocol.py: the numbers shared by the program and its page, read
from C++ headers and written for the page's script, so that each is
written once.

  make-protocol.py --output Protocol.js Peers.h Protocol.h PageCalls.h

Every `enum class` of the headers becomes an object of its names and
values, every `constexpr int` a number, all under one global,
TrompilaProtocol:

  var TrompilaProtocol = {"ControlKind": {"Edit": 0, ...}, "eventKindUnit": 1048576, ...};
"""
import argparse
import json
import os
import re

ENUM = re.compile(r"enum\s+class\s+(\w+)\s*(?::\s*\w+\s*)?\{([^}]*)\}")
CONSTANT = re.compile(r"constexpr\s+int\s+(\w+)\s*=\s*([0-9<>\s]+);")


def without_comments(text):
    return re.sub(r"/\*.*?\*/", "", re.sub(r"//[^\n]*", "", text), flags=re.S)


def value_of(expression):
    """A constant such as 7 or 1 << 20; nothing else is accepted."""
    parts = [part.strip() for part in expression.split("<<")]
    if not all(part.isdigit() for part in parts) or len(parts) > 2:
        raise SystemExit("make-protocol.py: cannot read the constant %r" % expression)
    return int(parts[0]) << int(parts[1]) if len(parts) == 2 else int(parts[0])


def read(path, protocol):
    with open(path, encoding="utf-8") as file:
        text = without_comments(file.read())
    for name, body in ENUM.findall(text):
        values, following = {}, 0
        for item in filter(None, (entry.strip() for entry in body.split(","))):
            key, _, given = item.partition("=")
            following = value_of(given) if given.strip() else following
            values[key.strip()] = following
            following += 1
        protocol[name] = values
    for name, expression in CONSTANT.findall(text):
        protocol[name] = value_of(expression)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("headers", nargs="+")
    options = parser.parse_args()
    protocol = {}
    for header in options.headers:
        read(header, protocol)
    with open(options.output, "w", encoding="utf-8") as file:
        file.write("// Written by make-protocol.py from %s: edit those, not this.\n" % ", ".join(
            os.path.basename(path) for path in options.headers))
        file.write("var TrompilaProtocol = %s;\n" % json.dumps(protocol, sort_keys=True))


if __name__ == "__main__":
    main()
