#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
"""Lists C++ function bodies longer than a limit (default 60 lines), longest first.

Usage: tools/long-functions.py [--limit N] [PATH...]   (default: the tracked *.cpp and *.h
outside tests/, fuzz/ and bench/). A body counts from the line of its opening brace to the line
of its closing brace. Braces inside strings, character literals and comments are ignored; a brace
block counts as a function when the text before it ends with a parameter list (a ")" followed by
nothing but qualifiers, an initialiser list or a trailing return type) and it does not sit inside
another function.
"""
import re
import subprocess
import sys

SCOPE_WORDS = re.compile(r"\b(namespace|class|struct|union|enum)\b")
CONTROL = re.compile(r"\b(if|for|while|switch|catch)\s*\(")


def strip(text):
    """Blanks comments and literals, keeping line breaks so line numbers hold."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = ')' + (m.group(1) if m else '') + '"'
            j = text.find(end, i)
            j = n if j < 0 else j + len(end)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(path):
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    # Preprocessor lines (with their continuations) are neither code nor braces.
    text = re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: re.sub(r"[^\n]", " ", m.group(0)),
                  text, flags=re.M)
    stack = []  # (kind, start line, name)
    last = 0  # where the text before the next brace starts
    line = 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c in ";":
            last = i + 1
        elif c == "{":
            head = text[last:i]
            last = i + 1
            inside_function = any(k == "fn" for k, _, _ in stack)
            if inside_function:
                stack.append(("block", line, ""))
                continue
            squashed = " ".join(head.split())
            is_fn = ")" in squashed and not SCOPE_WORDS.search(squashed.split("(")[0]) \
                and not CONTROL.search(squashed) and not squashed.endswith("=")
            if is_fn:
                name = squashed.split("(")[0].split()[-1] if squashed.split("(")[0].split() else "?"
                stack.append(("fn", line, name))
            else:
                stack.append(("scope", line, ""))
        elif c == "}":
            last = i + 1
            if stack:
                kind, start, name = stack.pop()
                if kind == "fn":
                    yield name, start, line


def main(argv):
    limit = 60
    if argv[:1] == ["--limit"]:
        limit = int(argv[1])
        argv = argv[2:]
    paths = argv or subprocess.run(
        ["git", "ls-files", "*.cpp", "*.h", ":!tests", ":!fuzz", ":!bench"],
        capture_output=True, text=True, check=True).stdout.split()
    rows = []
    for path in paths:
        for name, start, end in functions(path):
            length = end - start + 1
            if length > limit:
                rows.append((length, path, start, name))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    for length, path, start, name in rows:
        print(f"{length:5d}  {path}:{start}  {name}")
    print(f"{len(rows)} functions over {limit} lines")


if __name__ == "__main__":
    main(sys.argv[1:])
