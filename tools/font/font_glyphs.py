#!/usr/bin/env python3
"""font_glyphs.py SOURCE_DIR OUT.txt

Writes every character the game may draw, for pyftsubset's --text-file: printable ASCII
(numbers, names and anything code puts together), every string value in the JSON assets
(scenes, templates, texts, labels) and every string literal in src/ outside comments.
"""
import json
import pathlib
import re
import sys
import unicodedata

# A string literal, or a comment to skip; raw strings are rare in src/ and their contents
# would be found anyway.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: font_glyphs.py SOURCE_DIR OUT.txt")
    root = pathlib.Path(sys.argv[1])
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted((root / "assets").rglob("*.json")):
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError) as err:
            sys.exit(f"font_glyphs.py: {path}: {err}")
        for s in json_strings(doc):
            chars.update(s)
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for token in TOKEN.findall(path.read_text(encoding="utf-8")):
            if token.startswith('"'):
                chars.update(token[1:-1])
    text = "".join(sorted(c for c in chars if not unicodedata.category(c).startswith("C")))
    pathlib.Path(sys.argv[2]).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
