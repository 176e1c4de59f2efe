#!/usr/bin/env python3
"""Renders the pictures of the common sprite sheet and packs them.

Icons come from lucide-static (npm, ISC licence, pinned in package.json), recoloured white
and rendered with rsvg-convert; the shapes in shapes/ are our own drawings. The packer is
`cellwright-tools pack-sheet`.

usage: build_sheet.py CELLWRIGHT_TOOLS [OUT_PLIST]
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
LUCIDE = HERE / "node_modules" / "lucide-static" / "icons"

ICON_SIZE = 128
LOCK_SIZE = 96
STROKE = 2.25

# frame name -> (lucide icon, size in pixels)
ICONS = {
    "icon_back.png": ("arrow-left", ICON_SIZE),
    "icon_pause.png": ("pause", ICON_SIZE),
    "icon_settings.png": ("settings", ICON_SIZE),
    "icon_help.png": ("circle-help", ICON_SIZE),
    "icon_undo.png": ("undo-2", ICON_SIZE),
    "icon_erase.png": ("eraser", ICON_SIZE),
    "icon_pencil.png": ("pencil", ICON_SIZE),
    "icon_hints.png": ("lightbulb", ICON_SIZE),
    "icon_key.png": ("key-round", ICON_SIZE),
    "icon_play.png": ("play", ICON_SIZE),
    "icon_reset.png": ("rotate-ccw", ICON_SIZE),
    "icon_next.png": ("chevron-right", ICON_SIZE),
    "icon_pre.png": ("chevron-left", ICON_SIZE),
    "icon_jump_next.png": ("skip-forward", ICON_SIZE),
    "icon_home.png": ("house", ICON_SIZE),
    "icon_share.png": ("share-2", ICON_SIZE),
    "icon_statistics.png": ("chart-no-axes-column", ICON_SIZE),
    "icon_ad.png": ("clapperboard", ICON_SIZE),
    "icon_edit.png": ("square-pen", ICON_SIZE),
    "icon_del.png": ("trash-2", ICON_SIZE),
    "icon_add.png": ("circle-plus", ICON_SIZE),
    "icon_subtract.png": ("circle-minus", ICON_SIZE),
    "icon_rate.png": ("star", ICON_SIZE),
    "icon_more.png": ("layout-grid", ICON_SIZE),
    "sound_on.png": ("volume-2", ICON_SIZE),
    "sound_off.png": ("volume-x", ICON_SIZE),
    "icon_locked.png": ("lock", LOCK_SIZE),
    "icon_unlocked.png": ("lock-open", LOCK_SIZE),
}


def white_icon(svg_text, size):
    svg = re.sub(r"<!--.*?-->", "", svg_text, flags=re.S).strip()
    # Filled dots: draw them as plain discs of the stroked size (a stroke wider than a tiny
    # circle leaves a pinhole in the middle).
    def dot(m):
        r = float(m.group(2)) + STROKE / 2
        return f'<circle {m.group(1)}r="{r:g}" fill="#ffffff" stroke="none"'
    svg = re.sub(r'<circle ([^>]*?)r="([0-9.]+)" fill="currentColor"', dot, svg)
    svg = svg.replace("currentColor", "#ffffff")
    svg = re.sub(r'stroke-width="[0-9.]+"', f'stroke-width="{STROKE}"', svg, count=1)
    svg = re.sub(r'width="24"', f'width="{size}"', svg, count=1)
    svg = re.sub(r'height="24"', f'height="{size}"', svg, count=1)
    svg = re.sub(r'\s+class="[^"]*"', "", svg, count=1)
    return svg + "\n"


def render(svg_path, png_path):
    subprocess.run(["rsvg-convert", "--format=png", "-o", str(png_path), str(svg_path)],
                   check=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tools = sys.argv[1]
    out_plist = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "assets/res/common.plist"
    if not LUCIDE.is_dir():
        sys.exit("lucide-static missing: run `npm ci` in " + str(HERE))
    work = pathlib.Path(tempfile.mkdtemp(prefix="cw_sheet_"))
    try:
        svg_dir = work / "svg"
        png_dir = work / "png"
        svg_dir.mkdir()
        png_dir.mkdir()
        for frame, (icon, size) in ICONS.items():
            svg = svg_dir / (frame[:-4] + ".svg")
            svg.write_text(white_icon((LUCIDE / (icon + ".svg")).read_text(), size))
            render(svg, png_dir / frame)
        for svg in sorted((HERE / "shapes").glob("*.svg")):
            render(svg, png_dir / (svg.stem + ".png"))
        out_plist.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([tools, "pack-sheet", str(out_plist), str(png_dir)], check=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
