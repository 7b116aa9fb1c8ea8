#!/usr/bin/env python3
"""Writes the editor files for tivar programs (.v) from the interpreter's own
word table: a TextMate grammar (tivar.tmLanguage.json) and a Notepad++
user-defined language (tivar-notepad++.xml).

The words come from resources/strings.txt, grouped by their numbers as the
interpreter uses them, and from the words fixed in the code (the member rows
of the modules written as fixed words, the two module names and the built-in
that have no table entry). Words that programs never write (amounts in words,
error texts, the export header) are left out.

    make_editor_files.py OUTPUT_FOLDER         write both files
    make_editor_files.py --words               print every word with its group
"""
import json
import pathlib
import re
import sys
import xml.sax.saxutils

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Colours of the sheet's own syntax colouring, so a program looks the same
# in the line editor and in the user's editor.
COLOURS = {"keyword": "0000E0", "builtin": "FF8000", "comment": "008000", "text": "606060",
           "module": "0000E0", "member": "8000A0", "event": "A05000", "number": "200010"}


def group_of(number):
    """The group of word `number` (Russian n, English n + 1000), or None."""
    n = number - 1000 if 1000 < number < 2000 else number
    if 1 <= n <= 18:
        return "keyword"
    if 234 <= n <= 237:
        return "constant"
    if n == 238:
        return "start"
    if 19 <= n <= 216 or n in (411, 535, 553, 557):
        return "builtin"
    if 218 <= n <= 231 or 517 <= n <= 534 and n != 535:
        return "event"
    if 500 <= n <= 516 or n == 550:
        return "module"
    if 600 <= n <= 999:
        return "member"
    return None  # export header, formula words, amounts, errors, the format code


def table_words():
    words = []
    for line in (ROOT / "resources/strings.txt").read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or "\t" not in line:
            continue
        number, text = line.split("\t", 1)
        group = group_of(int(number))
        # Texts of reports kept among a module's words are not words.
        if group and re.fullmatch(r"\w+", text.strip()):
            words.append((group, text.strip()))
    return words


FIXED_CP = re.compile(r'cp\("([А-ЯЁ]{3,})"\)')


def fixed_words():
    """The words fixed in the code: the module names written in module_ops.cpp,
    then the words the reference collects from the modules' member tables (the
    members, the fixed event suffixes, the built-in «СПАТЬ»)."""
    sys.path.insert(0, str(ROOT / "scripts"))
    import make_reference
    source = (ROOT / "core/module_ops.cpp").read_text(encoding="utf-8")
    words = [("module", w) for w in FIXED_CP.findall(source)]
    for w in sorted(make_reference.fixed_words()):
        words.append(("event" if w.startswith("_") else "builtin" if w == "СПАТЬ" else "member", w))
    return words


def all_words():
    """{group: sorted words}, each word once (the first group wins)."""
    seen, groups = set(), {}
    for group, word in table_words() + fixed_words():
        if group == "start":
            group = "builtin"  # the start action's name is coloured as a built-in name
        key = word.casefold()
        if key in seen:
            continue
        seen.add(key)
        groups.setdefault(group, []).append(word)
    return {g: sorted(ws, key=lambda w: (-len(w), w)) for g, ws in groups.items()}


def alternation(words):
    return "|".join(re.escape(w) for w in words)


def textmate(groups):
    word_at = r"(?i)(?<![\w])(?:%s)(?![\w])"
    scopes = {"keyword": "keyword.control.tivar", "constant": "constant.language.tivar",
              "builtin": "support.function.builtin.tivar", "module": "support.class.module.tivar",
              "member": "support.function.member.tivar"}
    patterns = [{"include": "#comment"}, {"include": "#text"},
                {"name": "constant.numeric.tivar", "match": r"(?<![\w])\d+(?:,\d+)?(?![\w])"}]
    if groups.get("event"):
        # An event suffix follows the instance's name: «Кнопка1_Щелк».
        patterns.append({"name": "entity.name.function.event.tivar",
                         "match": r"(?i)(?<=\w)(?:%s)(?![\w])" % alternation(groups["event"])})
    for group in ("keyword", "constant", "builtin", "module", "member"):
        if groups.get(group):
            patterns.append({"name": scopes[group], "match": word_at % alternation(groups[group])})
    patterns.append({"name": "punctuation.terminator.sentence.tivar", "match": r"\."})
    return {
        "$schema": "https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json",
        "name": "TIVAR-5",
        "scopeName": "source.tivar",
        "fileTypes": ["v"],
        "patterns": patterns,
        "repository": {
            # "//" starts a comment everywhere, inside a text too: the text ends there.
            "comment": {"name": "comment.line.double-slash.tivar", "match": "//.*$"},
            "text": {"name": "string.quoted.double.tivar", "begin": '"', "end": '"|(?=//)'},
        },
    }


def notepad(groups):
    esc = xml.sax.saxutils.escape
    lists = {"Keywords1": groups.get("keyword", []) + groups.get("constant", []),
             "Keywords2": groups.get("builtin", []), "Keywords3": groups.get("module", []),
             "Keywords4": groups.get("member", []), "Keywords5": groups.get("event", [])}
    styles = [("DEFAULT", "200010"), ("COMMENTS", COLOURS["comment"]), ("LINE COMMENTS", COLOURS["comment"]),
              ("NUMBERS", COLOURS["number"]), ("KEYWORDS1", COLOURS["keyword"]), ("KEYWORDS2", COLOURS["builtin"]),
              ("KEYWORDS3", COLOURS["module"]), ("KEYWORDS4", COLOURS["member"]), ("KEYWORDS5", COLOURS["event"]),
              ("DELIMITERS1", COLOURS["text"]), ("OPERATORS", "000000")]
    out = ['<?xml version="1.0" encoding="UTF-8" ?>', "<NotepadPlus>",
           '    <UserLang name="TIVAR-5" ext="v" udlVersion="2.1">',
           "        <Settings>",
           '            <Global caseIgnored="yes" allowFoldOfComments="no" foldCompact="no" forcePureLC="0" decimalSeparator="1" />',
           '            <Prefix Keywords1="no" Keywords2="no" Keywords3="no" Keywords4="no" Keywords5="no" Keywords6="no" Keywords7="no" Keywords8="no" />',
           "        </Settings>",
           "        <KeywordLists>",
           '            <Keywords name="Comments">00// 01 02 03 04</Keywords>',
           '            <Keywords name="Operators1">; ( ) [ ] = + - * / &lt; &gt; : .</Keywords>',
           '            <Keywords name="Delimiters">00&quot; 01 02&quot; 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23</Keywords>']
    for name, words in lists.items():
        out.append('            <Keywords name="%s">%s</Keywords>' % (name, esc(" ".join(words))))
    out += ["        </KeywordLists>", "        <Styles>"]
    for name, colour in styles:
        out.append('            <WordsStyle name="%s" fgColor="%s" bgColor="FFFFFF" fontStyle="0" nesting="0" />'
                   % (name, colour))
    out += ["        </Styles>", "    </UserLang>", "</NotepadPlus>", ""]
    return "\n".join(out)


def main(argv):
    groups = all_words()
    if argv[1:] == ["--words"]:
        for group, words in sorted(groups.items()):
            for w in words:
                print(group, w)
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "tivar.tmLanguage.json").write_text(
        json.dumps(textmate(groups), ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    (folder / "tivar-notepad++.xml").write_text(notepad(groups), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
