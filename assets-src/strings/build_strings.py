#!/usr/bin/env python3
"""Writes the eight string tables assets/strings/gameinfo_XX.plist from gameinfo.tsv.

gameinfo.tsv: UTF-8, one header line "key<TAB>en<TAB>zh<TAB>...", then one line per key with
its text in every language. Blank lines and lines starting with "#" are comments. Texts are
written in their stored form: a backslash is a line break and "#" would be a tab, so "#" is
refused. In the French column a plain space before ? ! : ; and inside guillemets becomes a
no-break space.

Checks before anything is written: every key once, every text present, printf placeholders
the same in every language. Output is sorted by key and byte-for-byte reproducible.

  build_strings.py           write the tables
  build_strings.py --check   exit 1 if a written table differs from what would be written
"""
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "gameinfo.tsv")
OUT_DIR = os.path.join(HERE, "..", "..", "assets", "strings")
LANGUAGES = ["en", "zh", "fr", "de", "ru", "ko", "ja", "it"]

KEY_RE = re.compile(r"^[a-z][a-z0-9_]*$")
# A printf conversion, or "%%".
CONVERSION_RE = re.compile(r"%(?:%|[-+ 0#]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[diouxXcsfFeEgGaAp])")
NBSP = "\u00a0"


def placeholders(text):
    """The conversions of a text in order ("%%" left out); None when a "%" starts none."""
    found = []
    pos = 0
    while True:
        pos = text.find("%", pos)
        if pos < 0:
            return found
        m = CONVERSION_RE.match(text, pos)
        if not m:
            return None
        if m.group(0) != "%%":
            found.append(m.group(0))
        pos = m.end()


def french_spacing(text):
    text = re.sub(r" ([?!:;»])", NBSP + r"\1", text)
    return text.replace("« ", "«" + NBSP)


def read_table(path):
    errors = []
    rows = {}
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    header = lines[0].split("\t") if lines else []
    if header != ["key"] + LANGUAGES:
        errors.append("header must be: key " + " ".join(LANGUAGES))
        return rows, errors
    for number, line in enumerate(lines[1:], start=2):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        where = "line %d" % number
        if len(cells) != len(LANGUAGES) + 1:
            errors.append("%s: %d cells, want %d" % (where, len(cells), len(LANGUAGES) + 1))
            continue
        key, texts = cells[0], cells[1:]
        if not KEY_RE.match(key):
            errors.append("%s: bad key %r" % (where, key))
        if key in rows:
            errors.append("%s: key %s given twice" % (where, key))
        english = None
        for lang, text in zip(LANGUAGES, texts):
            if not text.strip():
                errors.append("%s: %s: empty %s text" % (where, key, lang))
            if "#" in text or "\r" in text:
                errors.append("%s: %s: %s text holds '#' or CR" % (where, key, lang))
            marks = placeholders(text)
            if marks is None:
                errors.append("%s: %s: stray %% in %s text" % (where, key, lang))
            elif english is None:
                english = marks
            elif marks != english:
                errors.append("%s: %s: %s placeholders %s differ from en %s"
                              % (where, key, lang, marks, english))
        fixed = dict(zip(LANGUAGES, texts))
        fixed["fr"] = french_spacing(fixed["fr"])
        rows[key] = fixed
    return rows, errors


def render(rows, lang):
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(rows, key=lambda k: k.encode("utf-8")):
        out.append("\t<key>%s</key>" % escape(key))
        out.append("\t<string>%s</string>" % escape(rows[key][lang]))
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out).encode("utf-8")


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    rows, errors = read_table(SOURCE)
    if errors:
        for e in errors:
            print("gameinfo.tsv: " + e, file=sys.stderr)
        return 1
    stale = []
    for lang in LANGUAGES:
        path = os.path.normpath(os.path.join(OUT_DIR, "gameinfo_%s.plist" % lang))
        data = render(rows, lang)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if check:
        for path in stale:
            print("out of date: " + path, file=sys.stderr)
        return 1 if stale else 0
    print("%d keys, %d tables written to %s"
          % (len(rows), len(LANGUAGES), os.path.normpath(OUT_DIR)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
