#!/usr/bin/env python3
"""font_kern.py FONT.ttf OUT.kern

Writes the pairs the font kerns, for the game's glyph layout: SDL_ttf shapes a string with
HarfBuzz, which applies the font's GPOS 'kern' pairs, while glyphs drawn one by one from the
atlas know nothing of them. The cut font keeps its kerning only in GPOS (pair adjustments of
the first glyph's advance), so FreeType's own kerning gives 0.

OUT holds a line "upem N", then one line a pair: "FIRST SECOND VALUE", the characters as
decimal code points and VALUE in font units (added to the first one's advance).
"""
import pathlib
import sys

from fontTools.ttLib import TTFont


def pair_lookups(gpos):
    """The PairPos subtables of the 'kern' feature, in lookup order."""
    table = gpos.table
    indices = sorted({i for rec in table.FeatureList.FeatureRecord if rec.FeatureTag == "kern"
                      for i in rec.Feature.LookupListIndex})
    for i in indices:
        lookup = table.LookupList.Lookup[i]
        for sub in lookup.SubTable:
            kind = lookup.LookupType
            if kind == 9:  # an extension wraps the real subtable
                kind, sub = sub.ExtensionLookupType, sub.ExtSubTable
            if kind == 2:
                yield sub


def pairs(font):
    if "GPOS" not in font:
        return {}
    found = {}
    for sub in pair_lookups(font["GPOS"]):
        if sub.ValueFormat2 != 0 or (sub.ValueFormat1 & ~0x4) != 0:
            sys.exit("font_kern.py: a kerning pair moves more than the first glyph's advance; "
                     "the game's layout reads only that")
        if sub.Format == 1:
            for first, pair_set in zip(sub.Coverage.glyphs, sub.PairSet):
                for rec in pair_set.PairValueRecord:
                    v = rec.Value1.XAdvance if rec.Value1 else 0
                    found.setdefault((first, rec.SecondGlyph), v or 0)
        elif sub.Format == 2:
            class1 = sub.ClassDef1.classDefs if sub.ClassDef1 else {}
            class2 = sub.ClassDef2.classDefs if sub.ClassDef2 else {}
            seconds = font.getGlyphOrder()
            for first in sub.Coverage.glyphs:
                row = sub.Class1Record[class1.get(first, 0)]
                for second in seconds:
                    rec = row.Class2Record[class2.get(second, 0)]
                    v = rec.Value1.XAdvance if rec.Value1 else 0
                    if v:
                        found.setdefault((first, second), v)
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: font_kern.py FONT.ttf OUT.kern")
    font = TTFont(sys.argv[1])
    chars = {}
    for cp, name in font.getBestCmap().items():
        chars.setdefault(name, []).append(cp)
    lines = [f"upem {font['head'].unitsPerEm}"]
    for (first, second), v in sorted(pairs(font).items()):
        if not v:
            continue
        for a in chars.get(first, []):
            for b in chars.get(second, []):
                lines.append(f"{a} {b} {v}")
    pathlib.Path(sys.argv[2]).write_text("\n".join(lines) + "\n", encoding="ascii")


if __name__ == "__main__":
    main()
