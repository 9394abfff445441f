#!/usr/bin/env python3
"""A reader of VTF animation files, written from the byte layout of the format
alone (standard library only), for the tests of the animation writer.

    vtf_reader.py FILE

Reads the header and every block, checks each block's header length, data
length and end word against its kind, and prints what it decoded, one item a
line (reals in Python's shortest form of the single-precision value, which
reads back exactly):

    header W1 W2 W3 W4
    block KIND NUMBER H D
    string TEXT
    geometry N B1 .. BN
    node PART ID X Y Z
    element PART TYPE PROPERTY ID N1 .. Nq
    section NUMBER V1 V2
    result NUMBER DIMENSION PART MAPPING V1 ..
    transformation NUMBER PART V1 .. V12
    listed KIND STEP INCREMENT TIME B1 .. Br
    error TEXT

Then it checks the references between blocks (the geometry's element blocks,
each elements block's nodes block and node identifiers, every block number a
description lists) and ends with "ok", or exits with status 1 after the
"error" lines.
"""

import struct
import sys

HEADER = (231272, -160871, 251271, 1)
END_WORD = -999
NODE_COUNT = {1: 2, 5: 4, 9: 8}
FIXED_H = {1001: 16, 1007: 116, 1008: 92, 1009: 28, 1010: 92, 1011: 92,
           1022: 8, 1026: 16, 1027: 92, 1028: 12}


class Block:
    def __init__(self, data, at):
        self.data = data
        self.at = at

    def int(self, off):
        return struct.unpack_from("<i", self.data, self.at + off)[0]

    def ints(self, off, n):
        return list(struct.unpack_from("<%di" % n, self.data, self.at + off))

    def real(self, off):
        return struct.unpack_from("<f", self.data, self.at + off)[0]

    def reals(self, off, n):
        return list(struct.unpack_from("<%df" % n, self.data, self.at + off))

    def text(self, off):
        raw = self.data[self.at + off:self.at + off + 80]
        return raw.split(b"\0", 1)[0].decode("latin-1")


def fmt(values):
    return " ".join(repr(v) if isinstance(v, float) else str(v) for v in values)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    out, errors = [], []
    if len(data) < 16:
        return out, ["file shorter than its header"]
    header = struct.unpack_from("<4i", data, 0)
    out.append("header " + fmt(header))
    if header != HEADER:
        errors.append("header words %s" % (header,))
    blocks = []
    at = 16
    while at < len(data):
        if at + 16 > len(data):
            errors.append("block frame cut at %d" % at)
            break
        kind, number, h, d = struct.unpack_from("<4i", data, at)
        end = at + 8 + h + d
        if h < 8 or d < 0 or end + 4 > len(data):
            errors.append("block %d at %d runs past the file" % (kind, at))
            break
        out.append("block " + fmt((kind, number, h, d)))
        if struct.unpack_from("<i", data, end)[0] != END_WORD:
            errors.append("block %d %d: no end word" % (kind, number))
        if kind not in FIXED_H:
            errors.append("block kind %d unknown" % kind)
        elif FIXED_H[kind] != h:
            errors.append("block %d %d: header length %d" % (kind, number, h))
        else:
            decode(Block(data, at), kind, number, d, out, errors, blocks)
        at = end + 4
    check_references(blocks, errors)
    return out, errors


def decode(b, kind, number, d, out, errors, blocks):
    entry = {"kind": kind, "number": number}
    want = None
    if kind == 1022:
        out.append("string " + b.text(16))
        want = 80
    elif kind == 1008:
        n = b.int(188)
        if (b.int(96), b.int(100), b.text(104), b.int(192), b.int(196), b.int(200)) != \
                (1, 1, "Dummy", 0, -1, -1):
            errors.append("geometry: fixed words")
        entry["parts"] = b.ints(204, n)
        out.append("geometry " + fmt([n] + entry["parts"]))
        want = 104 + 4 * n
    elif kind == 1001:
        flag, n = b.int(16), b.int(20)
        size = 16 if flag == 1 else 12
        ids = []
        for i in range(n):
            off = 24 + size * i
            ident = b.int(off) if flag == 1 else i + 1
            x, y, z = b.reals(off + size - 12, 3)
            ids.append(ident)
            out.append("node " + fmt((number, ident, x, y, z)))
        entry["ids"] = set(ids)
        want = size * n
    elif kind == 1007:
        entry["nodes_block"] = b.int(16)
        if b.text(20) != "Part%d" % number:
            errors.append("elements %d: name %r" % (number, b.text(20)))
        if b.reals(100, 3) != [-1.0, -1.0, -1.0] or b.int(120) != 1:
            errors.append("elements %d: fixed words" % number)
        flag, n = b.int(112), b.int(116)
        off = 124
        entry["element_nodes"] = []
        for _ in range(n):
            lead, etype, one, prop, minus = b.ints(off, 5)
            if lead != 20 or one != 1 or minus != -1 or etype not in NODE_COUNT:
                errors.append("elements %d: element record at %d" % (number, off))
                return
            q = NODE_COUNT[etype] + (1 if flag == 1 else 0)
            words = b.ints(off + 20, q)
            nodes = words[1:] if flag == 1 else words
            entry["element_nodes"].extend(nodes)
            out.append("element " + fmt([number, etype, prop] + words))
            off += 20 + 4 * q
        want = off - 124
    elif kind == 1009:
        dim, part, mapping, zero, c = b.ints(16, 5)
        if zero != 0 or dim not in (1, 3) or mapping not in (0, 1):
            errors.append("results %d: fixed words" % number)
        entry["part"] = part
        out.append("result " + fmt([number, dim, part, mapping] + b.reals(36, c * dim)))
        want = 4 * dim * c
    elif kind in (1010, 1011, 1027):
        s = b.int(96)
        off = 100
        entry["listed"] = []
        for i in range(s):
            seq = b.int(off)
            name = b.text(off + 4)
            time = b.real(off + 84)
            r = b.int(off + 88)
            numbers = b.ints(off + 92, r)
            if seq != i + 1 or not name.startswith("Inc. Nr.: "):
                errors.append("description %d %d: step record %d" % (kind, number, i + 1))
            out.append("listed " + fmt([kind, seq, name[len("Inc. Nr.: "):], time] + numbers))
            entry["listed"].extend(numbers)
            off += 4 * (23 + r)
        want = off - 100
    elif kind == 1026:
        if b.int(16) != -1:
            errors.append("transformation %d: fixed word" % number)
        out.append("transformation " + fmt([number, b.int(20)] + b.reals(24, 12)))
        want = 48
    elif kind == 1028:
        if b.ints(16, 4) != [1, 12, 1, 2]:
            errors.append("section %d: fixed words" % number)
        out.append("section " + fmt([number] + b.reals(32, 2)))
        want = 20
    if want != d:
        errors.append("block %d %d: data length %d, its content %s" % (kind, number, d, want))
    blocks.append(entry)


def check_references(blocks, errors):
    present = {}
    for e in blocks:
        present.setdefault(e["kind"], {})[e["number"]] = e
    for e in blocks:
        if e["kind"] == 1008:
            for p in e["parts"]:
                if p not in present.get(1007, {}):
                    errors.append("geometry lists elements block %d, not in the file" % p)
        elif e["kind"] == 1007:
            nodes = present.get(1001, {}).get(e["nodes_block"])
            if nodes is None:
                errors.append("elements %d: no nodes block %d" % (e["number"], e["nodes_block"]))
            elif any(n not in nodes["ids"] for n in e["element_nodes"]):
                errors.append("elements %d: a node not in its nodes block" % e["number"])
        elif e["kind"] in (1010, 1011, 1027):
            target = 1026 if e["kind"] == 1027 else 1009
            for n in e["listed"]:
                if n not in present.get(target, {}):
                    errors.append("description %d %d lists block %d, not in the file"
                                  % (e["kind"], e["number"], n))
        elif e["kind"] == 1009 and e["part"] not in present.get(1007, {}):
            errors.append("results %d: no elements block %d" % (e["number"], e["part"]))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: vtf_reader.py FILE\n")
        return 2
    out, errors = read(sys.argv[1])
    for line in out:
        print(line)
    for e in errors:
        print("error " + e)
    if errors:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
