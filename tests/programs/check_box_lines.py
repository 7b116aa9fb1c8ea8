#!/usr/bin/env python3
"""Every located report of the program tests names the right line: for each
location line of the expected boxes (NAME.boxes) — «Action, FILE, строка N:
first words» or «…, line N: …» — the Sentence's first words start on line N
of FILE (the test program or its fixture), comments left out.

    check_box_lines.py PROGRAM-TESTS-FOLDER    exits 0 when all agree, 1 with the list
"""
import pathlib
import re
import sys

PLACE = re.compile(r"^(?:[^,]+, )?([^,]+\.v), (?:строка|line) (\d+): (.*)$")


def flat(line):
    """A line without its comment, its blanks made single."""
    return " ".join(line.split("//")[0].split())


def starts_on(lines, number, shown):
    """Whether `shown` starts on line `number` (it may run on to the next lines)."""
    here = flat(lines[number - 1])
    following = " ".join(flat(l) for l in lines[number - 1:number + 3]).strip()
    at = following.find(shown)
    return at >= 0 and at < len(here)


def main():
    folder = pathlib.Path(sys.argv[1])
    checked, wrong = 0, []
    for boxes in sorted(folder.glob("*.boxes")):
        for text in boxes.read_text(encoding="utf-8").split("\n"):
            m = PLACE.match(text)
            if not m:
                continue
            name, number, words = m.group(1), int(m.group(2)), m.group(3)
            source = folder / name if (folder / name).exists() else folder / "fixtures" / name
            lines = source.read_text(encoding="utf-8").split("\n") if source.exists() else []
            shown = words.rstrip("…").rstrip()
            checked += 1
            if not (0 < number <= len(lines) and shown and starts_on(lines, number, shown)):
                wrong.append(f"{boxes.name}: {text}")
    for w in wrong:
        print("wrong line:", w)
    print(f"{checked} located reports, {len(wrong)} at a wrong line")
    return 1 if wrong or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
