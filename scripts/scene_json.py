"""Writes scene files the way the bundled ones are laid out: two-space indents, short values on
one line, every list of objects one entry per line. Used by make-map; standard library only."""

import json

WIDTH = 100


def number(value):
    """A number as the scene files write it: whole numbers without a point, others to 3 places."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    rounded = round(float(value), 3)
    if rounded == int(rounded) and abs(rounded) < 1e9:
        return str(int(rounded))
    return repr(rounded)


def _holds_objects(value):
    return isinstance(value, list) and any(isinstance(item, dict) for item in value)


def _inline(value):
    if isinstance(value, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(_inline(v) for v in value) + "]"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return number(value)
    return json.dumps(value, ensure_ascii=False)


def _write(value, indent, prefix, out):
    pad = " " * indent
    flat = _inline(value)
    nested = isinstance(value, dict) and any(_holds_objects(v) for v in value.values())
    if not _holds_objects(value) and not nested and len(pad) + len(prefix) + len(flat) + 1 <= WIDTH:
        out.append(pad + prefix + flat)
        return
    if isinstance(value, dict):
        out.append(pad + prefix + "{")
        items = list(value.items())
        for i, (key, item) in enumerate(items):
            _write(item, indent + 2, json.dumps(key) + ": ", out)
            if i + 1 < len(items):
                out[-1] += ","
        out.append(pad + "}")
    elif isinstance(value, list):
        out.append(pad + prefix + "[")
        for i, item in enumerate(value):
            _write(item, indent + 2, "", out)
            if i + 1 < len(value):
                out[-1] += ","
        out.append(pad + "]")
    else:
        out.append(pad + prefix + flat)


def dumps(document):
    """The text of a scene or template file for `document`, ending in a newline."""
    out = []
    _write(document, 0, "", out)
    return "\n".join(out) + "\n"
