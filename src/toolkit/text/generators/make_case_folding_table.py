#!/usr/bin/env python3
"""Writes the C++ source of Unicode's simple case folding (the C and S lines of CaseFolding.txt,
from Debian's unicode-data package): each folded code point with what it folds to, in order.

Usage: make_case_folding_table.py CaseFolding.txt OUTPUT.cpp
"""
import sys

pairs = []
with open(sys.argv[1], encoding="utf-8") as source:
    for line in source:
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        code, status, mapping = [field.strip() for field in line.split(";")[:3]]
        if status in ("C", "S"):
            pairs.append((int(code, 16), int(mapping, 16)))
pairs.sort()
if len(pairs) < 1000:
    sys.exit("CaseFolding.txt holds only %d simple foldings" % len(pairs))
out = ["// Generated at build time by make_case_folding_table.py from CaseFolding.txt; do not edit.",
       '#include "toolkit/text/case_folding_table.h"', "", "namespace toolkit::text::detail {", "",
       "const CaseFold kCaseFolds[] = {"]
for code, mapping in pairs:
    out.append("    {0x%05X, 0x%05X}," % (code, mapping))
out += ["};", "const std::size_t kCaseFoldCount = sizeof kCaseFolds / sizeof kCaseFolds[0];", "",
        "} // namespace toolkit::text::detail"]
with open(sys.argv[2], "w", encoding="ascii") as f:
    f.write("\n".join(out) + "\n")
