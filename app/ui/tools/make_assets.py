#!/usr/bin/env python3
"""Builds the fonts and icons that the UI kit embeds.

fonts: converts the Plus Jakarta Sans and Roboto Mono web fonts to TrueType
under the family names the theme uses. Each Plus Jakarta Sans weight is
written twice: "PlusJakartaSans" with tabular figures by default (the
character map points the digits at the glyphs of the font's own "tnum"
feature, since Qt 6.4 offers no way to switch font features on), and
"PlusJakartaSans Proportional" with the original figures.

icons: copies the named Phosphor icons, painted in plain black so that the
icon provider can tint them.
"""
import argparse
import os
import sys

STYLE_NAMES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}


def rename(font, family, weight):
    style = STYLE_NAMES[weight]
    postscript = family.replace(" ", "") + "-" + style
    table = font["name"]
    for name_id in (1, 2, 4, 6, 16, 17):
        table.removeNames(nameID=name_id)
    values = {1: family, 2: style, 4: family + " " + style, 6: postscript, 16: family, 17: style}
    for name_id, text in values.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def tabular_map(font):
    """Glyph substitutions of the font's "tnum" feature (single substitutions)."""
    mapping = {}
    if "GSUB" not in font:
        return mapping
    gsub = font["GSUB"].table
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                if hasattr(sub, "mapping"):
                    mapping.update(sub.mapping)
    return mapping


def make_tabular(font):
    mapping = tabular_map(font)
    if not mapping:
        sys.exit("make_assets: the font has no tabular figures")
    for table in font["cmap"].tables:
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]


def build_fonts(args):
    from fontTools.ttLib import TTFont

    os.makedirs(args.out, exist_ok=True)
    jakarta = os.path.join(args.npm, "@fontsource/plus-jakarta-sans/files")
    mono = os.path.join(args.npm, "@fontsource/roboto-mono/files")
    jobs = []
    for weight in (400, 500, 600, 700):
        source = os.path.join(jakarta, f"plus-jakarta-sans-latin-{weight}-normal.woff2")
        jobs.append((source, f"PlusJakartaSans-{STYLE_NAMES[weight]}.ttf", "PlusJakartaSans", weight, True))
        jobs.append((source, f"PlusJakartaSansProportional-{STYLE_NAMES[weight]}.ttf",
                     "PlusJakartaSans Proportional", weight, False))
    for weight in (400, 600):
        source = os.path.join(mono, f"roboto-mono-latin-{weight}-normal.woff2")
        jobs.append((source, f"RobotoMono-{STYLE_NAMES[weight]}.ttf", "RobotoMono", weight, False))
    for source, name, family, weight, tabular in jobs:
        font = TTFont(source)
        font.flavor = None
        rename(font, family, weight)
        if tabular:
            make_tabular(font)
        font.save(os.path.join(args.out, name))


def build_icons(args):
    os.makedirs(args.out, exist_ok=True)
    source_dir = os.path.join(args.npm, "@phosphor-icons/core/assets/regular")
    for name in args.names:
        with open(os.path.join(source_dir, name + ".svg"), encoding="utf-8") as f:
            svg = f.read()
        svg = svg.replace("currentColor", "#000000")
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("fonts", "icons"))
    parser.add_argument("--npm", required=True, help="the node_modules folder")
    parser.add_argument("--out", required=True)
    parser.add_argument("--names", nargs="*", default=[])
    args = parser.parse_args()
    if args.what == "fonts":
        build_fonts(args)
    else:
        build_icons(args)


if __name__ == "__main__":
    main()
