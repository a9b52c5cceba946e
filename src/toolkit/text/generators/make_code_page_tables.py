#!/usr/bin/env python3
"""Writes the C++ source of the Windows code page tables the text room decodes with.

The source is Python's own codecs (Debian's libpython3 standard library): its cp874 and cp1250 to
cp1258 are generated from the mapping tables Microsoft published for those code pages, and its
cp932, cp949, cp950 and gbk (Python's name for code page 936) follow Microsoft's double-byte
tables. One byte differs from Windows: code page 936 reads 0x80 as the euro sign, which Python's
gbk leaves undefined; it is added here (and the table check knows it).

Lead bytes are the ranges Windows gives for each double-byte code page (its CPINFO): a lead byte
followed by a byte from 0x40 up is one character, defined or not. Every pair the source defines
must start with such a lead byte and end in such a trail byte; the script stops otherwise.

Usage: make_code_page_tables.py OUTPUT.cpp
"""
import sys

SINGLE_BYTE = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
DOUBLE_BYTE = {932: [(0x81, 0x9F), (0xE0, 0xFC)], 936: [(0x81, 0xFE)], 949: [(0x81, 0xFE)], 950: [(0x81, 0xFE)]}
CODEC = {936: "gbk"}
EXTRA = {936: {0x80: 0x20AC}}
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFE


def codec(page):
    return CODEC.get(page, "cp%d" % page)


def decode_one(page, raw):
    try:
        text = raw.decode(codec(page))
    except UnicodeDecodeError:
        return 0
    if len(text) != 1:
        return 0
    value = ord(text)
    if value > 0xFFFF:
        sys.exit("code page %d: %s decodes beyond the BMP" % (page, raw.hex()))
    return value


def high_half(page):
    values = [decode_one(page, bytes([b])) for b in range(0x80, 0x100)]
    for byte, value in EXTRA.get(page, {}).items():
        values[byte - 0x80] = value
    return values


def is_lead(page, byte):
    return any(first <= byte <= last for first, last in DOUBLE_BYTE[page])


def words(values, per_line=16):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join("0x%04X" % v for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def main():
    out = []
    out.append("// Generated at build time by make_code_page_tables.py from Python's codecs; do not edit.")
    out.append('#include "toolkit/text/code_page_tables.h"')
    out.append("")
    out.append("namespace toolkit::text::detail {")
    out.append("namespace {")
    single_names = []
    for page in SINGLE_BYTE:
        out.append("constexpr std::uint16_t kHigh%d[128] = {\n%s\n};" % (page, words(high_half(page))))
        single_names.append(page)
    double_names = []
    for page in DOUBLE_BYTE:
        high = high_half(page)
        rows = []
        row_of = [0] * 256
        lead_flags = [0] * 256
        for lead in range(0x80, 0x100):
            single = high[lead - 0x80]
            pairs = [decode_one(page, bytes([lead, t])) for t in range(TRAIL_FIRST, TRAIL_LAST + 1)]
            if not is_lead(page, lead):
                if any(pairs) and single == 0:
                    sys.exit("code page %d: pair with lead %02X outside the lead ranges" % (page, lead))
                continue
            if single:
                sys.exit("code page %d: lead %02X also decodes alone" % (page, lead))
            lead_flags[lead] = 1
            for t in range(0, TRAIL_FIRST):
                if decode_one(page, bytes([lead, t])):
                    sys.exit("code page %d: trail %02X below the trail range" % (page, t))
            if any(pairs):
                rows.append(pairs)
                row_of[lead] = len(rows)
        for i, high_value in enumerate(high):
            if lead_flags[0x80 + i]:
                high[i] = 0
        out.append("constexpr std::uint16_t kHigh%d[128] = {\n%s\n};" % (page, words(high)))
        out.append("constexpr std::uint8_t kLead%d[256] = {\n%s\n};" % (
            page, "\n".join("    " + ", ".join(str(v) for v in lead_flags[i:i + 32]) + "," for i in range(0, 256, 32))))
        out.append("constexpr std::uint8_t kRowOf%d[256] = {\n%s\n};" % (
            page, "\n".join("    " + ", ".join(str(v) for v in row_of[i:i + 32]) + "," for i in range(0, 256, 32))))
        flat = [v for row in rows for v in row]
        out.append("constexpr std::uint16_t kRows%d[%d] = {\n%s\n};" % (page, len(flat), words(flat)))
        double_names.append(page)
    out.append("} // namespace")
    out.append("")
    out.append("const SingleBytePage kSingleBytePages[] = {")
    for page in single_names:
        out.append("    {%d, kHigh%d}," % (page, page))
    out.append("};")
    out.append("const std::size_t kSingleBytePageCount = sizeof kSingleBytePages / sizeof kSingleBytePages[0];")
    out.append("const DoubleBytePage kDoubleBytePages[] = {")
    for page in double_names:
        out.append("    {%d, kHigh%d, kLead%d, kRowOf%d, kRows%d}," % (page, page, page, page, page))
    out.append("};")
    out.append("const std::size_t kDoubleBytePageCount = sizeof kDoubleBytePages / sizeof kDoubleBytePages[0];")
    out.append("")
    out.append("} // namespace toolkit::text::detail")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
