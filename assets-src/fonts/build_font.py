#!/usr/bin/python3
"""Builds assets/fonts/font_fzcyt.ttf: Noto Sans CJK SC Bold (Debian fonts-noto-cjk, SIL OFL 1.1)
cut down to ASCII, Latin-1 and Latin Extended-A, common punctuation, the 3755 common Chinese
characters of GB 2312 level 1 and every character of the string tables that use the font
(Chinese and English).

usage: build_font.py [STRINGS_PLIST ...]   (default: the Chinese and English tables)
Needs python3-fonttools (Debian).
"""
import pathlib
import plistlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
SOURCE_INDEX = 2  # Simplified Chinese face of the collection
OUT = ROOT / "assets/fonts/font_fzcyt.ttf"
FAMILY = "Cellwright Sans"


def common_hanzi():
    chars = set()
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("gb2312"))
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
    return chars


def main():
    tables = [pathlib.Path(p) for p in sys.argv[1:]] or [
        ROOT / "assets/strings/gameinfo_zh.plist", ROOT / "assets/strings/gameinfo_en.plist"]
    codepoints = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180))
    codepoints |= set(range(0x2010, 0x2028)) | set(range(0x2030, 0x203C))  # dashes, quotes, ...
    codepoints |= {0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x25CB, 0x25CF}
    codepoints |= set(range(0x3000, 0x3020))  # CJK punctuation
    codepoints |= set(range(0xFF01, 0xFF5F))  # full-width forms
    codepoints |= {ord(c) for c in common_hanzi()}
    for t in tables:
        if t.exists():
            codepoints |= {ord(c) for c in table_chars(t)}
        else:
            print(f"note: {t} not found, using the common set only")

    font = TTCollection(SOURCE).fonts[SOURCE_INDEX]
    cmap = font.getBestCmap()
    # Latin Extended-A and the extra punctuation are taken where the face has them; what
    # the tables or Latin-1 need must be there.
    wanted = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for t in tables:
        if t.exists():
            wanted |= {ord(c) for c in table_chars(t) if ord(c) >= 0x20}
    missing = sorted(c for c in wanted if c not in cmap)
    codepoints = {c for c in codepoints if c in cmap}

    options = subset.Options()
    options.layout_features = ["kern", "liga", "locl", "vert", "palt", "halt"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.hinting = True
    options.desubroutinize = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codepoints)
    sub.subset(font)

    # A modified version gets its own family name, as the font's licence asks.
    name = font["name"]
    style = "Bold"
    for rec in list(name.names):
        if rec.nameID in (1, 16):
            rec.string = FAMILY
        elif rec.nameID in (4, 18):
            rec.string = f"{FAMILY} {style}"
        elif rec.nameID == 6:
            rec.string = FAMILY.replace(" ", "") + "-" + style
        elif rec.nameID == 3:
            rec.string = f"{FAMILY.replace(' ', '')}-{style};subset"
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [FAMILY.replace(" ", "") + "-" + style]
        top = cff.topDictIndex[0]
        top.FullName = f"{FAMILY} {style}"
        top.FamilyName = FAMILY

    # Keep the source's timestamp so that the same inputs give the same file.
    font.recalcTimestamp = False
    OUT.parent.mkdir(parents=True, exist_ok=True)
    font.save(OUT)
    print(f"{OUT}: {len(codepoints)} characters, {OUT.stat().st_size} bytes")
    if missing:
        print("not in the source font:", " ".join(f"U+{c:04X}" for c in missing))


if __name__ == "__main__":
    main()
