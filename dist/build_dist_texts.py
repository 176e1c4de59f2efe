#!/usr/bin/env python3
"""Writes the translated fields of the launcher entry and the AppStream metadata from the
game's string tables (assets-src/strings/gameinfo.tsv), so that they say in every language
what the game says:

  org.cellwright.Cellwright.desktop       GenericName, Comment (the English ones and one a language)
  org.cellwright.Cellwright.metainfo.xml  summary, the description's paragraph and list

Everything else in the two files is kept as it stands. The texts come from the keys
app_generic_name, app_comment, app_summary, app_description and app_feature_*.

  build_dist_texts.py           write both files
  build_dist_texts.py --check   exit 1 if a file differs from what would be written
"""
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "assets-src", "strings", "gameinfo.tsv")
DESKTOP = os.path.join(HERE, "org.cellwright.Cellwright.desktop")
METAINFO = os.path.join(HERE, "org.cellwright.Cellwright.metainfo.xml")
FEATURES = ["app_feature_boards", "app_feature_hints", "app_feature_solver", "app_feature_themes"]
# The tables' language codes as locales name them; Chinese is the Simplified table.
LOCALES = {"zh": "zh_CN"}


def read_table():
    lines = open(TABLE, encoding="utf-8").read().split("\n")
    languages = lines[0].split("\t")[1:]
    texts = {}
    for line in lines[1:]:
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        texts[fields[0]] = dict(zip(languages, fields[1:]))
    return languages, texts


def desktop_text(old, languages, texts):
    keep = [line for line in old.rstrip("\n").split("\n")
            if not re.match(r"^(GenericName|Comment)(\[[^\]]+\])?=", line)]
    out = []
    for line in keep:
        out.append(line)
        if line.startswith("Name="):
            for field, key in (("GenericName", "app_generic_name"), ("Comment", "app_comment")):
                out.append(f"{field}={texts[key]['en']}")
                for lang in languages[1:]:
                    out.append(f"{field}[{LOCALES.get(lang, lang)}]={texts[key][lang]}")
    return "\n".join(out) + "\n"


def metainfo_text(old, languages, texts):
    def lang_attr(lang):
        return "" if lang == "en" else f' xml:lang="{LOCALES.get(lang, lang)}"'

    summary = "".join(f"  <summary{lang_attr(lang)}>{escape(texts['app_summary'][lang])}</summary>\n"
                      for lang in languages)
    description = ["  <description>\n"]
    for lang in languages:
        description.append(f"    <p{lang_attr(lang)}>{escape(texts['app_description'][lang])}</p>\n")
    description.append("    <ul>\n")
    for key in FEATURES:
        for lang in languages:
            description.append(f"      <li{lang_attr(lang)}>{escape(texts[key][lang])}</li>\n")
    description.append("    </ul>\n  </description>\n")
    text = re.sub(r"(  <summary[^>]*>.*?</summary>\n)+", lambda _: summary, old, count=1, flags=re.S)
    return re.sub(r"  <description>\n.*?  </description>\n", lambda _: "".join(description), text,
                  count=1, flags=re.S)


def main():
    check = "--check" in sys.argv[1:]
    languages, texts = read_table()
    status = 0
    for path, make in ((DESKTOP, desktop_text), (METAINFO, metainfo_text)):
        old = open(path, encoding="utf-8").read()
        new = make(old, languages, texts)
        if check:
            if new != old:
                print(f"{os.path.basename(path)} differs from the string tables; run {sys.argv[0]}")
                status = 1
        elif new != old:
            open(path, "w", encoding="utf-8").write(new)
    return status


if __name__ == "__main__":
    sys.exit(main())
