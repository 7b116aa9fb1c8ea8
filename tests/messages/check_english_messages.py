#!/usr/bin/env python3
"""Every report text the code shows has its English form: finds the Russian
texts given to the report functions (report…(cp("…")), and the modules' own
report helpers that take the UTF-8 text) in the product's sources and checks
that core/english_messages.cpp holds each, whole or as a fixed beginning.

    check_english_messages.py      exits 0 when all have one, 1 with the list
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = ["core", "library", "modules", "table", "sheet", "system", "drawing", "automation", "platform"]
# report…(cp("text") …) and the modules' helpers that report a UTF-8 text.
CALLS = re.compile(r'\b(?:report\w*|failed|fail|refuse\w*)\(\s*(?:cp\()?"((?:[^"\\]|\\.)*)"')
CYRILLIC = re.compile(r"[А-Яа-яЁё]")


def english_table():
    text = (ROOT / "core/english_messages.cpp").read_text(encoding="utf-8")
    return re.findall(r'\{\s*"((?:[^"\\]|\\.)*)",\s*"', text)


def main():
    table = english_table()
    missing = []
    for folder in SOURCES:
        for path in sorted((ROOT / folder).rglob("*.cpp")):
            for m in CALLS.finditer(path.read_text(encoding="utf-8")):
                russian = m.group(1)
                if not CYRILLIC.search(russian):
                    continue
                if not any(russian == t or (t.endswith(" ") and russian.startswith(t)) for t in table):
                    line = path.read_text(encoding="utf-8").count("\n", 0, m.start()) + 1
                    missing.append("%s:%d: %s" % (path.relative_to(ROOT), line, russian))
    for m in missing:
        print("no English form:", m)
    print("%d report texts without an English form" % len(missing))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
