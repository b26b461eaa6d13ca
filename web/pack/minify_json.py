#!/usr/bin/env python3
"""Removes the whitespace between the tokens of JSON files (scenes, templates, glTF models) for the
page's download. Every token keeps its exact text (numbers are not reformatted), so the files parse to
the same values; a file that is not valid JSON is left as it is, with a warning.

Usage: minify_json.py FILE...   (rewrites the files in place)
"""

import json
import sys


def minify(text):
    out, at, n = [], 0, len(text)
    while at < n:
        c = text[at]
        if c == '"':
            end = at + 1
            while text[end] != '"':
                end += 2 if text[end] == '\\' else 1
            out.append(text[at:end + 1])
            at = end + 1
        elif c in ' \t\r\n':
            at += 1
        else:
            out.append(c)
            at += 1
    return ''.join(out)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    for path in sys.argv[1:]:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        try:
            before = json.loads(text)
        except ValueError as e:
            print(f'minify_json: {path} is left as it is: {e}', file=sys.stderr)
            continue
        small = minify(text)
        if json.loads(small) != before:
            print(f'minify_json: {path} would not parse the same when minified', file=sys.stderr)
            sys.exit(1)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(small)


if __name__ == '__main__':
    main()
