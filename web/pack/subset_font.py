#!/usr/bin/env python3
"""Cuts a TrueType font down to the characters the game's interface draws (its atlas bakes U+0020 to
U+00FF), for the page's download. Every glyph those characters use, composite parts included, keeps
its outline bytes, glyph number and metrics; the other glyphs are emptied, and the tables the
interface never reads (substitution, positioning, kerning, hinting programs, glyph names) are left out.

Usage: subset_font.py IN.ttf OUT.ttf [FIRST LAST]   (code points, default 0x20 0xFF)
"""

import struct
import sys

KEEP_TABLES = {b'cmap', b'head', b'hhea', b'hmtx', b'loca', b'glyf', b'maxp', b'name', b'OS/2', b'post'}
ARG_1_AND_2_ARE_WORDS, WE_HAVE_A_SCALE, MORE_COMPONENTS = 0x0001, 0x0008, 0x0020
WE_HAVE_AN_X_AND_Y_SCALE, WE_HAVE_A_TWO_BY_TWO = 0x0040, 0x0080


def fail(text):
    print(f'subset_font: {text}', file=sys.stderr)
    sys.exit(1)


def tables_of(font):
    if font[:4] not in (b'\x00\x01\x00\x00', b'true'):
        fail('not a TrueType font with glyph outlines')
    count = struct.unpack('>H', font[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack('>4sIII', font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    for tag in (b'cmap', b'head', b'hhea', b'hmtx', b'loca', b'glyf', b'maxp'):
        if tag not in tables:
            fail(f'the font has no {tag.decode()} table')
    return tables


def unicode_map(cmap):
    """Code point -> glyph number from the font's format 4 or 12 Unicode subtable."""
    count = struct.unpack('>H', cmap[2:4])[0]
    best = None
    for i in range(count):
        platform, encoding, offset = struct.unpack('>HHI', cmap[4 + 8 * i:12 + 8 * i])
        fmt = struct.unpack('>H', cmap[offset:offset + 2])[0]
        if (platform == 3 and encoding in (1, 10)) or platform == 0:
            if fmt in (4, 12) and (best is None or fmt == 12):
                best = (fmt, offset)
    if best is None:
        fail('the font has no Unicode character map')
    fmt, at = best
    mapping = {}
    if fmt == 12:
        groups = struct.unpack('>I', cmap[at + 12:at + 16])[0]
        for g in range(groups):
            start, end, glyph = struct.unpack('>III', cmap[at + 16 + 12 * g:at + 28 + 12 * g])
            for c in range(start, min(end, 0x10FFFF) + 1):
                mapping[c] = glyph + c - start
        return mapping
    segs = struct.unpack('>H', cmap[at + 6:at + 8])[0] // 2
    ends = struct.unpack(f'>{segs}H', cmap[at + 14:at + 14 + 2 * segs])
    base = at + 16 + 2 * segs
    starts = struct.unpack(f'>{segs}H', cmap[base:base + 2 * segs])
    deltas = struct.unpack(f'>{segs}h', cmap[base + 2 * segs:base + 4 * segs])
    range_at = base + 4 * segs
    offsets = struct.unpack(f'>{segs}H', cmap[range_at:range_at + 2 * segs])
    for s in range(segs):
        for c in range(starts[s], ends[s] + 1):
            if c == 0xFFFF:
                continue
            if offsets[s] == 0:
                glyph = (c + deltas[s]) & 0xFFFF
            else:
                where = range_at + 2 * s + offsets[s] + 2 * (c - starts[s])
                glyph = struct.unpack('>H', cmap[where:where + 2])[0]
                if glyph:
                    glyph = (glyph + deltas[s]) & 0xFFFF
            if glyph:
                mapping[c] = glyph
    return mapping


def components(glyph):
    """Glyph numbers a composite glyph's outline is made of (none for a simple glyph)."""
    if len(glyph) < 10 or struct.unpack('>h', glyph[:2])[0] >= 0:
        return []
    parts, at = [], 10
    while True:
        flags, index = struct.unpack('>HH', glyph[at:at + 4])
        parts.append(index)
        at += 4 + (4 if flags & ARG_1_AND_2_ARE_WORDS else 2)
        if flags & WE_HAVE_A_SCALE:
            at += 2
        elif flags & WE_HAVE_AN_X_AND_Y_SCALE:
            at += 4
        elif flags & WE_HAVE_A_TWO_BY_TWO:
            at += 8
        if not flags & MORE_COMPONENTS:
            return parts


def format4(mapping):
    """A format 4 character map subtable of `mapping` (code points below 0x10000)."""
    codes = sorted(c for c in mapping if c < 0xFFFF)
    segments = []
    for c in codes:
        if segments and segments[-1][1] == c - 1:
            segments[-1][1] = c
        else:
            segments.append([c, c])
    segments.append([0xFFFF, 0xFFFF])
    n = len(segments)
    ends = [e for _, e in segments]
    starts = [s for s, _ in segments]
    deltas, range_offsets, glyph_array = [], [], []
    for i, (s, e) in enumerate(segments):
        if s == 0xFFFF:
            deltas.append(1)
            range_offsets.append(0)
            continue
        deltas.append(0)
        range_offsets.append(2 * (n - i) + 2 * len(glyph_array))
        glyph_array.extend(mapping[c] for c in range(s, e + 1))
    search = 1
    while search * 2 <= n:
        search *= 2
    body = struct.pack('>HHHH', 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    body += struct.pack(f'>{n}H', *ends) + b'\x00\x00' + struct.pack(f'>{n}H', *starts)
    body += struct.pack(f'>{n}h', *deltas) + struct.pack(f'>{n}H', *range_offsets)
    body += struct.pack(f'>{len(glyph_array)}H', *glyph_array)
    table = struct.pack('>HHH', 4, 6 + len(body), 0) + body
    header = struct.pack('>HHHHI', 0, 1, 3, 1, 12)
    return header + table


def checksum(data):
    data += b'\x00' * (-len(data) % 4)
    return sum(struct.unpack(f'>{len(data) // 4}I', data)) & 0xFFFFFFFF


def main():
    args = sys.argv[1:]
    if len(args) not in (2, 4):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    first, last = (int(args[2], 0), int(args[3], 0)) if len(args) == 4 else (0x20, 0xFF)
    with open(args[0], 'rb') as f:
        font = f.read()
    tables = tables_of(font)
    head, maxp = bytearray(tables[b'head']), tables[b'maxp']
    glyph_count = struct.unpack('>H', maxp[4:6])[0]
    long_loca = struct.unpack('>h', head[50:52])[0] == 1
    loca = tables[b'loca']
    if long_loca:
        offsets = struct.unpack(f'>{glyph_count + 1}I', loca[:4 * (glyph_count + 1)])
    else:
        offsets = [2 * o for o in struct.unpack(f'>{glyph_count + 1}H', loca[:2 * (glyph_count + 1)])]
    glyf = tables[b'glyf']
    glyph = lambda g: glyf[offsets[g]:offsets[g + 1]]

    full_map = unicode_map(tables[b'cmap'])
    mapping = {c: g for c, g in full_map.items() if first <= c <= last and g < glyph_count}
    keep, todo = {0}, [0] + list(mapping.values())
    while todo:
        g = todo.pop()
        keep.add(g)
        todo.extend(p for p in components(glyph(g)) if p not in keep and p < glyph_count)

    new_glyf, new_offsets = bytearray(), []
    for g in range(glyph_count):
        new_offsets.append(len(new_glyf))
        if g in keep:
            new_glyf += glyph(g)
            new_glyf += b'\x00' * (-len(new_glyf) % 4)
    new_offsets.append(len(new_glyf))
    new_loca = struct.pack(f'>{glyph_count + 1}I', *new_offsets)
    head[50:52] = struct.pack('>h', 1)
    head[8:12] = b'\x00\x00\x00\x00'
    post = tables.get(b'post')
    out_tables = {tag: data for tag, data in tables.items() if tag in KEEP_TABLES}
    out_tables.update({b'glyf': bytes(new_glyf), b'loca': new_loca, b'head': bytes(head),
                       b'cmap': format4(mapping)})
    if post is not None:
        out_tables[b'post'] = b'\x00\x03\x00\x00' + post[4:32]

    tags = sorted(out_tables)
    n = len(tags)
    search = 1
    while search * 2 <= n:
        search *= 2
    out = bytearray(struct.pack('>IHHHH', 0x00010000, n, 16 * search, search.bit_length() - 1, 16 * (n - search)))
    at = 12 + 16 * n
    directory, body = bytearray(), bytearray()
    for tag in tags:
        data = out_tables[tag]
        directory += struct.pack('>4sIII', tag, checksum(data), at + len(body), len(data))
        body += data + b'\x00' * (-len(data) % 4)
    out += directory + body
    head_at = 12 + 16 * n + sum(len(out_tables[t]) + (-len(out_tables[t]) % 4) for t in tags[:tags.index(b'head')])
    out[head_at + 8:head_at + 12] = struct.pack('>I', (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF)
    with open(args[1], 'wb') as f:
        f.write(out)
    missing = [c for c in range(first, last + 1) if c not in mapping and not 0x7F <= c < 0xA0]
    if missing:
        print(f'subset_font: the font has no glyph for {len(missing)} of the characters, e.g. U+{missing[0]:04X}',
              file=sys.stderr)


if __name__ == '__main__':
    main()
