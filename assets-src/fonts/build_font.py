#!/usr/bin/python3
"""Builds the game's fonts from Debian's Noto packages (SIL OFL 1.1), cut down to what the
game shows and renamed, as the licence asks of modified versions:

  fonts/font_fzcyt.otf  Noto Sans CJK SC Bold: Latin, Cyrillic, punctuation, the 3755 common
                        characters of GB 2312 level 1 and every character of every table
  fonts/font_jp.otf     Noto Sans CJK JP Bold: Latin, kana and every character of the
                        Japanese table (other kanji come from font_fzcyt.otf)
  fonts/font_kr.otf     Noto Sans CJK KR Bold: Latin, the 2350 syllables of KS X 1001, the
                        compatibility jamo and every character of the Korean table
  fonts/font_latin.ttf  Noto Sans Bold: Latin, Greek and Cyrillic, for characters the others
                        lack (names typed by players)
  fonts/font_digits.otf Noto Sans CJK SC Regular: the board's digits and A to C, for the
                        numbers the player enters (givens are drawn in the bold face)

The three CJK faces share their Latin and Cyrillic glyphs, so every language is drawn in one
family and weight. Run it again after a string table changes:

    /usr/bin/python3 assets-src/fonts/build_font.py

Needs python3-fonttools and fonts-noto-cjk (Debian); fonts-noto-core for font_latin.ttf.
"""
import pathlib
import plistlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CJK_SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_REGULAR_SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
LATIN_SOURCE = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
TABLES = ROOT / "assets/strings"

LATIN = set(range(0x20, 0x7F)) | set(range(0xA0, 0x250))
PUNCT = set(range(0x2010, 0x2028)) | set(range(0x2030, 0x203C))
PUNCT |= {0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x25CB, 0x25CF}
CYRILLIC = set(range(0x400, 0x460))
CJK_PUNCT = set(range(0x3000, 0x3020)) | set(range(0xFF01, 0xFF5F))
KANA = set(range(0x3041, 0x3097)) | set(range(0x3099, 0x3100)) | set(range(0x30A0, 0x3100))


def double_byte(codec, rows, cells=range(0xA1, 0xFF)):
    chars = set()
    for hi in rows:
        for lo in cells:
            try:
                chars.add(ord(bytes([hi, lo]).decode(codec)))
            except UnicodeDecodeError:
                pass
    return chars


def table_chars(path):
    chars = set()

    def walk(v):
        if isinstance(v, str):
            chars.update(v)
        elif isinstance(v, dict):
            for k, x in v.items():
                walk(k)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    with open(path, "rb") as f:
        walk(plistlib.load(f))
    return {ord(c) for c in chars if ord(c) >= 0x20}


def rename(font, family, style="Bold"):
    name = font["name"]
    for rec in list(name.names):
        if rec.nameID in (1, 16):
            rec.string = family
        elif rec.nameID in (4, 18):
            rec.string = f"{family} {style}"
        elif rec.nameID == 6:
            rec.string = family.replace(" ", "") + "-" + style
        elif rec.nameID == 3:
            rec.string = f"{family.replace(' ', '')}-{style};subset"
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [family.replace(" ", "") + "-" + style]
        top = cff.topDictIndex[0]
        top.FullName = f"{family} {style}"
        top.FamilyName = family


def build(font, out, family, codepoints, required, style="Bold"):
    cmap = font.getBestCmap()
    missing = sorted(c for c in required if c not in cmap)
    codepoints = {c for c in codepoints | required if c in cmap}
    options = subset.Options()
    # Text is shaped horizontally with no language set, so the vertical forms (vert) and the
    # other languages' variants (locl, thousands of glyphs in a CJK face) are never drawn.
    options.layout_features = ["kern", "liga", "palt", "halt"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.hinting = True
    options.desubroutinize = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    rename(font, family, style)
    # Keep the source's timestamp so that the same inputs give the same file.
    font.recalcTimestamp = False
    out = ROOT / "assets/fonts" / out
    out.parent.mkdir(parents=True, exist_ok=True)
    font.save(out)
    print(f"{out.relative_to(ROOT)}: {len(codepoints)} characters, {out.stat().st_size} bytes")
    if missing:
        print("  not in the source font:", " ".join(f"U+{c:04X}" for c in missing))
    return not missing


def main():
    tables = {p.stem.rsplit("_", 1)[-1]: table_chars(p) for p in sorted(TABLES.glob("*.plist"))}
    if not tables:
        sys.exit(f"no string tables in {TABLES}")
    every = set().union(*tables.values())
    base = LATIN | PUNCT | CJK_PUNCT
    faces = TTCollection(CJK_SOURCE).fonts  # 0 JP, 1 KR, 2 SC
    ok = build(faces[2], "font_fzcyt.otf", "Cellwright Sans",
               base | CYRILLIC | double_byte("gb2312", range(0xB0, 0xD8)), every)
    ok &= build(faces[0], "font_jp.otf", "Cellwright Sans JP", base | KANA,
                tables.get("ja", set()))
    ok &= build(faces[1], "font_kr.otf", "Cellwright Sans KR",
                base | set(range(0x3131, 0x318F)) | double_byte("euc_kr", range(0xB0, 0xC9)),
                tables.get("ko", set()))
    # It does not depend on the tables: kept as it is when its source is not installed.
    if pathlib.Path(LATIN_SOURCE).exists():
        ok &= build(TTFont(LATIN_SOURCE), "font_latin.ttf", "Cellwright Sans Latin",
                    LATIN | PUNCT | CYRILLIC | set(range(0x370, 0x400)), set())
    else:
        print(f"note: {LATIN_SOURCE} not installed, font_latin.ttf left as it is")
    digits = {ord(c) for c in " 0123456789ABC"}
    ok &= build(TTCollection(CJK_REGULAR_SOURCE).fonts[2], "font_digits.otf",
                "Cellwright Sans Digits", digits, digits, "Regular")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
