#!/usr/bin/env python3
"""Writes core/unicode_char_kinds.inc: what each character beyond ASCII is to the readers of
ROM-code text, as sorted ranges of one kind, from Python's Unicode database.

Usage: scripts/unicode/make_char_kinds.py > core/unicode_char_kinds.inc
"""
import sys
import unicodedata

# Dashes and the minus stand where a program printed '-'; quotation marks of typography
# stand around codes in web text; the keys A-F under the Russian layout are letters to free
# text and hex digits to typing. Everything else follows the character's general category.
MINUS = 0x2212
LOW_QUOTES = {0x201A, 0x201E}  # opening quotes that Unicode files as open punctuation
TYPED_LETTERS = set(map(ord, "фисвуаФИСВУА"))
LINE_BREAKS = {0x0085, 0x2028, 0x2029}


def kind(c):
    if c in TYPED_LETTERS:
        return "kTypedLetter"
    if c in LINE_BREAKS:
        return "kLineBreak"
    if c == MINUS:
        return "kMark"
    if c in LOW_QUOTES:
        return "kQuote"
    category = unicodedata.category(chr(c))
    if category[0] in "LMN":
        return "kLetter"
    if category in ("Zs", "Cf"):
        return "kBlank"
    if category == "Pd":
        return "kMark"
    if category in ("Pi", "Pf"):
        return "kQuote"
    return "kOther"


def main():
    ranges = []
    for c in range(0x80, 0x110000):
        k = kind(c)
        if ranges and ranges[-1][2] == k and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, k])
    # kOther is what the lookup gives outside every range: only the others are listed.
    listed = [r for r in ranges if r[2] != "kOther"]
    out = sys.stdout
    out.write("// Written by scripts/unicode/make_char_kinds.py from Unicode %s; do not edit.\n"
              % unicodedata.unidata_version)
    out.write("// {first, last, kind}: characters beyond ASCII that are no kOther, in order.\n")
    for first, last, k in listed:
        out.write("{0x%04X, 0x%04X, CharKind::%s},\n" % (first, last, k))


if __name__ == "__main__":
    main()
