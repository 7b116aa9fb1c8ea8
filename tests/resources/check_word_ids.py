#!/usr/bin/env python3
"""The named word numbers made by resources/gen-strings.awk (mode=ids):
how a name is made from a word's texts, the suffix of a clash, names that
stay when words are inserted, and every word of strings.txt named once
with a valid identifier."""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
AWK = ROOT / "resources" / "gen-strings.awk"
STRINGS = ROOT / "resources" / "strings.txt"

FIXTURE = """# a comment
600\tСоздать
1600\tCreate
609\tЖирный
1609\tFontBold
500\tОКНО
1500\tWINDOW
218\t_Щелк
1218\t_Click
223\t_КлавишаНажата
1223\t_
301\tодин рубль
638\tКартинка
1638\tPicture
674\tРисунок
1674\tPicture
932\tОшибка при вызове
1932\tThe call of the object's member failed
217\tНомер\\tСтрока\\tКолонка\\tЗначение\\tШрифт
2001\tОшибка!
3001\tError!
"""

EXPECTED = {
    "kCreate": 600,          # the English text
    "kFontBold": 609,
    "kModuleWindow": 500,    # a module name: "Module", one capital
    "kEventClick": 218,      # an event suffix
    "kEventKlavishaNazhata": 223,  # no letters in English: the Russian text transliterated
    "kOdinRubl": 301,        # no English text
    "kPicture": 638,         # a clash: the smaller number keeps the name
    "kPicture_674": 674,     # ... the other one gets its number
    "kTheCallOfTheObjectsMember": 932,  # at most six English words, no apostrophe
    "kNomerStrokaKolonkaZnachenie": 217,  # at most four Russian words
}


def names(strings_text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
        f.write(strings_text)
        path = f.name
    out = subprocess.run(["awk", "-v", "mode=ids", "-f", str(AWK), path],
                         capture_output=True, check=True).stdout.decode("utf-8")
    Path(path).unlink()
    found = re.findall(r"^constexpr int (\w+) = (\d+);", out, re.M)
    table = {}
    for name, number in found:
        if name in table:
            raise AssertionError(f"{name} named twice")
        table[name] = int(number)
    return table


def main():
    failures = []
    got = names(FIXTURE)
    for name, number in EXPECTED.items():
        if got.get(name) != number:
            failures.append(f"{name}: expected {number}, got {got.get(name)}")
    if 2001 in got.values():
        failures.append("the error text 2001 was named")
    if len(got) != len(EXPECTED):
        failures.append(f"unexpected names: {sorted(set(got) - set(EXPECTED))}")

    # Words inserted before, between and after: no other name changes.
    inserted = FIXTURE.replace("609\t", "605\tВысота\n1605\tHeight\n609\t").replace(
        "2001\t", "700\tНовое слово\n1700\tBrand New\n2001\t")
    again = names(inserted)
    for name, number in got.items():
        if again.get(name) != number:
            failures.append(f"{name} changed to {again.get(name)} when words were inserted")
    if again.get("kHeight") != 605 or again.get("kBrandNew") != 700:
        failures.append("the inserted words were not named kHeight and kBrandNew")

    # The real table: every word below 2000 named once, each name an identifier.
    text = STRINGS.read_text(encoding="utf-8")
    numbers = {int(line.split("\t", 1)[0]) for line in text.splitlines()
               if line and not line.startswith("#") and "\t" in line}
    words = {n for n in numbers if n < 1000 or (n < 2000 and n - 1000 not in numbers)}
    real = names(text)
    if set(real.values()) != words:
        failures.append(f"words without a name: {sorted(words - set(real.values()))[:10]}")
    bad = [n for n in real if not re.fullmatch(r"k[A-Z][A-Za-z0-9_]*", n)]
    if bad:
        failures.append(f"names that are no identifiers of the form kName: {bad[:10]}")

    for f in failures:
        print("FAIL", f)
    print("word ids:", "ok" if not failures else f"{len(failures)} failures", f"({len(real)} names)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
