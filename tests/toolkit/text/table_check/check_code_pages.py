#!/usr/bin/env python3
"""Checks the built code page tables against their source, Python's codecs: every one-byte input of
each code page and every two-byte input that starts with a high byte of a double-byte one must
decode to what Python gives, and be reported as a problem exactly where Python refuses it. The one
known difference: Windows reads 0x80 of code page 936 as the euro sign (Python's gbk does not).

Usage: check_code_pages.py PATH/TO/code_page_dump
"""
import subprocess
import sys

PAGES = [874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
WINDOWS_ONLY = {(936, b"\x80"): [0x20AC]}


def expected(page, raw):
    if raw and (page, raw[:1]) in WINDOWS_ONLY:
        rest = expected(page, raw[1:]) if len(raw) > 1 else []
        return None if rest is None else WINDOWS_ONLY[(page, raw[:1])] + rest
    try:
        return [ord(c) for c in raw.decode("gbk" if page == 936 else "cp%d" % page)]
    except UnicodeDecodeError:
        return None


failures = 0
checked = 0
for page in PAGES:
    lines = subprocess.run([sys.argv[1], str(page)], check=True, capture_output=True, text=True).stdout.splitlines()
    for line in lines:
        fields = line.split()
        raw = bytes.fromhex(fields[0])
        got = None if fields[1:] == ["-"] else [int(f, 16) for f in fields[1:]]
        want = expected(page, raw)
        checked += 1
        if got != want:
            failures += 1
            if failures <= 20:
                print("code page %d, bytes %s: decoded %s, the source gives %s" % (page, fields[0], got, want))
    if len(lines) < 128:
        failures += 1
        print("code page %d: only %d inputs dumped" % (page, len(lines)))
print("%d inputs checked, %d differ" % (checked, failures))
sys.exit(1 if failures else 0)
