#!/usr/bin/python3
"""Cuts the IPA fonts down to the characters the game can draw, for the page.

The characters are every printable ASCII one, the full-width forms (the game writes numbers in
them) and every other character written in the game's sources: its texts are all there. A
modified copy of an IPA font must not carry the original's name as its program, font or file
name, must be licensed under the same agreement, and must come with a way back to the
original: each copy gets a name of its own, and the folder gets the agreement, the character
list the copies were cut to and a README saying how to put the originals in their place.

usage: tools/web/cut-fonts.py SOURCE_ROOT OUT_DIR
"""
import os
import pathlib
import sys

from fontTools import subset  # python3-fonttools
from fontTools.ttLib import TTFont

# The original, the copy's file, its family name, its full name (Latin and Japanese).
FONTS = (
    ("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "zorubaton-gothic.ttf",
     "ZorubatonGothic", "Zorubaton Gothic", "ゾルバトン ゴシック"),
    ("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "zorubaton-pgothic.ttf",
     "ZorubatonPGothic", "Zorubaton PGothic", "ゾルバトン Pゴシック"),
    ("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "zorubaton-mincho.ttf",
     "ZorubatonMincho", "Zorubaton Mincho", "ゾルバトン 明朝"),
)
LICENCE = "/usr/share/doc/fonts-ipafont-gothic/copyright"
GAME_SOURCES = ("app", "arena", "screens", "records", "module1", "media", "platform")
# The port's messages go to stderr and the console, never onto the canvas.
NOT_DRAWN = ("platform/formats/port_messages.cpp",)


def drawn_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xFF01, 0xFF5F)}
    chars.add("\u3000")
    for folder in GAME_SOURCES:
        for path in sorted(pathlib.Path(root, folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.relative_to(root).as_posix() not in NOT_DRAWN:
                chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
    return "".join(sorted(chars))


def rename(font, family, full, full_ja):
    table = font["name"]
    version = table.getDebugName(5) or ""
    for record in list(table.names):
        japanese = record.langID in (11, 1041)
        if record.nameID in (1, 4):
            text = full_ja if japanese and record.nameID == 4 else (family if record.nameID == 1 else full)
        elif record.nameID in (3, 6):
            text = f"{family} {version}" if record.nameID == 3 else family
        else:
            continue
        table.setName(text, record.nameID, record.platformID, record.platEncID, record.langID)


def main():
    if len(sys.argv) != 3:
        print("usage: cut-fonts.py SOURCE_ROOT OUT_DIR", file=sys.stderr)
        return 2
    root, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    text = drawn_characters(root)
    with open(os.path.join(out, "characters.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    options = subset.Options()
    options.layout_features = ["*"]  # whatever HarfBuzz applies by default stays
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = False  # a character outside the cut shows as a blank, not a box
    options.glyph_names = False
    lines = []
    for original, name, family, full, full_ja in FONTS:
        font = TTFont(original)
        cutter = subset.Subsetter(options)
        cutter.populate(text=text)
        cutter.subset(font)
        rename(font, family, full, full_ja)
        font.save(os.path.join(out, name))
        lines.append(f"  {name} ({family}): cut from {original}"
                     f" ({os.path.basename(original)}, package {package_of(original)})")
    with open(os.path.join(out, "README.txt"), "w", encoding="utf-8") as f:
        f.write(README.format(copies="\n".join(lines)))
    with open(LICENCE, encoding="utf-8") as src, \
            open(os.path.join(out, "LICENSE.txt"), "w", encoding="utf-8") as dst:
        dst.write(src.read())
    return 0


def package_of(path):
    return "fonts-ipafont-mincho" if "mincho" in path else "fonts-ipafont-gothic"


README = """The fonts of this page

These files are Derived Programs of the IPA fonts (version 003.03), licensed under the IPA
Font License Agreement v1.0 in LICENSE.txt, as the originals are. They were cut to the
characters listed in characters.txt (the characters the game can draw) with fontTools'
subsetter, and renamed, as the agreement asks of a modified copy:

{copies}

The names inside each font (family, full and PostScript names) were changed the same way, and
the missing-glyph shape was emptied, so that a character outside the list shows as a blank;
the glyphs kept, their hinting and layout tables are the originals'.

To play with the originals instead: install the Debian packages fonts-ipafont-gothic and
fonts-ipafont-mincho (or take the fonts from https://moji.or.jp/ipafont/), put ipag.ttf,
ipagp.ttf and ipam.ttf in this folder under their own names, and add them to the list of files
at the top of loader.js at the paths their packages use, for instance
    ["fonts/ipag.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"],
    ["fonts/ipagp.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"],
    ["fonts/ipam.ttf", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"],
The game takes a font at its package's path before the cut copy. Stamp the site again
afterwards (tools/web/stamp-site.py SITE tools/web/sw.js in the game's sources) so that the
page's progress bar and its offline copy include them.
"""

if __name__ == "__main__":
    sys.exit(main())
