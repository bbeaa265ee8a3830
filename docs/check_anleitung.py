#!/usr/bin/env python3
"""Keeps the teachers' guide true to the program.

Every text the guide quotes in „…“ is a whole text of Kiwa's window, the brick window or the
runner: a string of the sources as written there, not a word in a comment. A few quotes are part
of a longer message and are only looked for inside one. Every picture the guide shows exists as
a PNG small enough for the package.

    docs/check_anleitung.py <source root> [guide, by default docs/anleitung.md there]
"""
import re
import sys
from pathlib import Path

MAX_PICTURE_BYTES = 300 * 1024
REQUIRED_PICTURES = ("anleitung/kiwa-mit-baustein.png", "anleitung/baustein-fenster.png")

# Captions the program composes rather than writes out: the speed buttons' are made from the
# speed factors (vbrick/ui/BrickControls.cpp).
COMPOSED = {"¼x", "½x", "1x", "2x", "5x", "10x"}
# Quotes from a longer message of the program, which the guide quotes in part.
PARTS = {"gescheitert", "Hinweis:", "Erst ein Programm laden."}

# A comment, a raw or plain C++ string literal, a character literal or a Qt Designer string, in
# the order they come.
TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/'
    r'|R"(?P<delimiter>[^(\s]*)\((?P<raw>.*?)\)(?P=delimiter)"'
    r'|"(?P<literal>(?:[^"\\\n]|\\.)*)"'
    r"|'(?:[^'\\\n]|\\.)*'"
    r"|<string>(?P<designer>[^<]*)</string>"
    r"|(?P<blank>\s+)|.",
    re.S,
)


def squeeze(text):
    """Blanks run together as Markdown shows them: the window's "AUF SPUR FAHREN  (rechts
    herum)" reads in the guide with one blank."""
    return re.sub(r"\s+", " ", text).strip()


def source_texts(root):
    """The texts of the program's sources; literals written next to each other are one text."""
    texts = set()
    files = [p for d in ("app", "brick", "vbrick") for p in (root / d).rglob("*")]
    for path in files:
        if path.suffix not in (".cpp", ".h", ".ui"):
            continue
        current = None
        for match in TOKEN.finditer(path.read_text(encoding="utf-8")):
            literal = match.group("literal")
            if literal is None:
                literal = match.group("raw")
            else:
                literal = literal.replace('\\"', '"')
            designer, blank = match.group("designer"), match.group("blank")
            if literal is not None:
                current = (current or "") + literal
            elif blank is not None:
                continue
            else:
                if current is not None:
                    texts.add(squeeze(current))
                current = None
                if designer is not None:
                    texts.add(squeeze(designer.replace("&amp;", "&")))
        if current is not None:
            texts.add(squeeze(current))
    return texts


def main():
    root = Path(sys.argv[1])
    guide = Path(sys.argv[2]) if len(sys.argv) > 2 else root / "docs" / "anleitung.md"
    text = guide.read_text(encoding="utf-8")
    failures = []

    quotes = sorted({squeeze(q) for q in re.findall(r"„([^“]*)“", text)})
    if not quotes:
        failures.append("the guide quotes no text of the program")
    texts = source_texts(root)
    for quote in quotes:
        if quote in COMPOSED:
            continue
        if quote in PARTS:
            if not any(quote in t for t in texts):
                failures.append(f'"{quote}" is in no text of app/, brick/ or vbrick/')
        elif quote not in texts:
            failures.append(f'"{quote}" is no whole text of app/, brick/ or vbrick/')

    pictures = sorted(set(re.findall(r"!\[[^\]]*\]\(([^)]+)\)", text)))
    for required in REQUIRED_PICTURES:
        if required not in pictures:
            failures.append(f"the guide does not show {required}")
    for picture in pictures:
        path = guide.parent / picture
        if not path.is_file():
            failures.append(f"the picture {picture} is missing")
        elif not path.read_bytes().startswith(b"\x89PNG\r\n\x1a\n"):
            failures.append(f"the picture {picture} is no PNG")
        elif path.stat().st_size > MAX_PICTURE_BYTES:
            failures.append(
                f"the picture {picture} has {path.stat().st_size} bytes, "
                f"more than {MAX_PICTURE_BYTES}"
            )

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        return 1
    print(f"PASS: {len(quotes)} quoted texts in the sources, {len(pictures)} pictures in place")
    return 0


if __name__ == "__main__":
    sys.exit(main())
