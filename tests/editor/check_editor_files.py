#!/usr/bin/env python3
"""Checks the editor files written by editor/make_editor_files.py: both
parse, every word a program can write is in both, and the grammar colours a
few lines as a user would read them (keywords in any case, a text cut by
"//", event suffixes, numbers with a decimal comma).

    check_editor_files.py        exits 0 when all holds, 1 with the faults
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
faults = []


def fault(text):
    faults.append(text)


# Entries of the word table that programs never write: the export header,
# the cell editor's words, the format code, amounts in words, error texts.
NOT_PROGRAM_WORDS = [(217, 217), (232, 233), (239, 239), (300, 397), (2000, 9999)]


def program_words():
    words = set()
    for line in (ROOT / "resources/strings.txt").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or "\t" not in line:
            continue
        number, text = line.split("\t", 1)
        n = int(number)
        base = n - 1000 if 1000 < n < 2000 else n
        if any(lo <= base <= hi for lo, hi in NOT_PROGRAM_WORDS) or not text.strip():
            continue
        if " " in text.strip():  # a report's text kept beside a module's words
            continue
        words.add(text.strip())
    return words


# A small TextMate scanner: at each position the earliest match wins, ties
# go to the pattern listed first; a begin/end rule runs to its end.
def scan(grammar, line):
    def rules(patterns):
        for p in patterns:
            if "include" in p:
                yield grammar["repository"][p["include"][1:]]
            else:
                yield p

    top = list(rules(grammar["patterns"]))
    tokens, pos = [], 0
    while pos < len(line):
        best = None
        for rule in top:
            m = re.compile(rule.get("match") or rule["begin"]).search(line, pos)
            if m and (best is None or m.start() < best[1].start()):
                best = (rule, m)
        if best is None:
            break
        rule, m = best
        end = m.end()
        if "begin" in rule:
            e = re.compile(rule["end"]).search(line, end)
            end = e.end() if e else len(line)
        tokens.append((line[m.start():end], rule["name"]))
        pos = max(end, m.start() + 1)
    return tokens


def scope_of(grammar, line, piece):
    for text, name in scan(grammar, line):
        if text == piece:
            return name
    return None


CASES = [  # line, piece, the scope's start (None: not coloured)
    ("Действие Начало().", "Действие", "keyword.control"),
    ("если а = 1 ИНАЧЕ", "если", "keyword.control"),
    ("если а = 1 ИНАЧЕ", "ИНАЧЕ", "keyword.control"),
    ("Если1 = 2.", "Если1", None),
    ("EndAction.", "EndAction", "keyword.control"),
    ("Сообщить(Формат(12,5; \"ЧСП\")).", "Сообщить", "support.function.builtin"),
    ("Сообщить(Формат(12,5; \"ЧСП\")).", "12,5", "constant.numeric"),
    ("Сообщить(Формат(12,5; \"ЧСП\")).", "\"ЧСП\"", "string.quoted"),
    ("Окно1:Показать().", "Показать", "support.function.member"),
    ("Т:СуммаПоКолонке(2).", "СуммаПоКолонке", "support.function.member"),
    ("Окно1 = Создать(ОКНО).", "ОКНО", "support.class.module"),
    ("Действие Кнопка1_Щелк().", "_Щелк", "entity.name.function.event"),
    ("Action Button1_Click().", "_Click", "entity.name.function.event"),
    ("а = \"http://x.ru\". б = 1.", "\"http:", "string.quoted"),
    ("а = \"http://x.ru\". б = 1.", "//x.ru\". б = 1.", "comment.line"),
    ("а = 1. // Если", "// Если", "comment.line"),
]


def check_grammar(grammar, words):
    for rule in grammar["patterns"] + list(grammar["repository"].values()):
        for key in ("match", "begin", "end"):
            if key in rule:
                try:
                    re.compile(rule[key])
                except re.error as e:
                    fault("grammar: %s does not compile: %s" % (rule.get("name"), e))
    alternatives = set()
    for rule in grammar["patterns"]:
        m = re.search(r"\(\?:(.*)\)\(\?!", rule.get("match", ""))
        if m:
            alternatives |= {re.sub(r"\\(.)", r"\1", w).casefold() for w in m.group(1).split("|")}
    for w in sorted(words):
        if w.casefold() not in alternatives:
            fault("grammar: the word %s is missing" % w)
    for line, piece, scope in CASES:
        got = scope_of(grammar, line, piece)
        if (got or "").split(".tivar")[0] != (scope or "") and not (got and scope and got.startswith(scope)):
            fault("grammar: in «%s», «%s» is %s, expected %s" % (line, piece, got, scope))


def check_notepad(root, words):
    lang = root.find("UserLang")
    if lang is None or lang.get("ext") != "v":
        fault("notepad++: no user language for .v files")
        return
    listed = set()
    for k in lang.iter("Keywords"):
        if k.get("name", "").startswith("Keywords") and k.text:
            listed |= {w.casefold() for w in k.text.split()}
    for w in sorted(words):
        if w.casefold() not in listed:
            fault("notepad++: the word %s is missing" % w)
    comments = [k.text for k in lang.iter("Keywords") if k.get("name") == "Comments"]
    if not comments or "00//" not in comments[0]:
        fault("notepad++: the line comment is not //")


def main():
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, str(ROOT / "editor/make_editor_files.py"), out], check=True)
        words = program_words()
        if len(words) < 300:
            fault("the word table gave only %d words" % len(words))
        try:
            grammar = json.loads((pathlib.Path(out) / "tivar.tmLanguage.json").read_text(encoding="utf-8"))
            check_grammar(grammar, words)
        except (ValueError, KeyError) as e:
            fault("grammar: %s" % e)
        try:
            check_notepad(ET.parse(pathlib.Path(out) / "tivar-notepad++.xml").getroot(), words)
        except ET.ParseError as e:
            fault("notepad++: %s" % e)
    for f in faults:
        print(f)
    print("%d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
