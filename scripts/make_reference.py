#!/usr/bin/env python3
"""Writes the language reference, docs/ru/reference/*.md and
docs/en/reference/*.md, from its source docs/reference/*.txt and the
interpreter's own word table.

The names of every word come from resources/strings.txt (Russian n, English
n + 1000) and from the words fixed in the code; the source holds only what
the table does not: arguments, result, reports, an example and its output.
The members of each module are read from the module's own member table in
the code, the formal counts of the built-ins from the operations table, so
the check (--check) fails when a word has no entry, when an entry names a
word that does not exist or that the module does not answer, when a
built-in's arguments do not match its count, and when the pages written
differ from the source.

Source format (docs/reference/AREA.txt), one field a line, "ru | en" where a
field is said in both languages:

    page: ORDER NAME                 the page docs/*/reference/NAME.md
    title: Заголовок | Title
    text: Вступление | Introduction  (any number; each a paragraph)
    section: Заголовок | Title       a heading of its own, or
    section: module N                the module of word N (or ОБЪЕКТ, РИСОВАНИЕ)
    members: TABLE [TABLE...]        the member tables the section covers
    @N [N...] | @WORD | @op X        an entry: word numbers, a fixed word, an operator
    args: а; б | a; b                its arguments ("-" none); a built-in's count is checked
    result: ... | ...
    does: ... | ...
    reports: 2001 2005 | ...         error numbers (their texts are taken from the table)
    example: [window]                the example, in Russian, to the next field line;
                                     the English one is made by translating its words
    example-en:                      an English example written out (when translating
                                     cannot make it)
    output:                          the boxes it shows ("== title" and the text)
    output-en:                       the English boxes when they differ

    make_reference.py                write the pages
    make_reference.py --check        check the source and that the pages are current
    make_reference.py --programs     print the examples as JSON (for the test)
"""
import functools
import json
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The source; TIVAR_REFERENCE_SOURCE names another folder (the check's own test).
SOURCE = pathlib.Path(os.environ.get("TIVAR_REFERENCE_SOURCE", ROOT / "docs/reference"))
LANGS = ("ru", "en")

# Where the formal counts of the built-ins are kept: the operations table
# (its OP rows).
FORMALS_SOURCE = ROOT / "core/operations.def"

# The member tables of the modules: name -> (file, the table's first line).
MEMBER_TABLES = {
    "window": ("modules/window_module.cpp", "const MemberWords<Wm> kWindowWords("),
    "label": ("modules/controls.cpp", "const MemberWords<Wm> kLabelWords("),
    "button": ("modules/controls.cpp", "const MemberWords<Wm> kButtonWords("),
    "textbox": ("modules/controls.cpp", "const MemberWords<Wm> kTextBoxWords("),
    "picture": ("modules/controls.cpp", "const MemberWords<Wm> kPictureWords("),
    "list": ("modules/controls.cpp", "const MemberWords<Wm> kListWords("),
    "combo": ("modules/controls.cpp", "const MemberWords<Wm> kComboWords("),
    "choice": ("modules/controls.cpp", "const MemberWords<Wm> kChoiceWords("),
    "dialog": ("modules/dialogs.cpp", "const MemberWords<Wm> kDialogWords("),
    "calendar": ("modules/dialogs.cpp", "const MemberWords<Wm> kCalendarWords("),
    "mainmenu": ("modules/menus.cpp", "const MemberWords<Wm> kMainMenuWords("),
    "popup": ("modules/menus.cpp", "const MemberWords<Wm> kPopupWords("),
    "toolbar": ("modules/toolbar.cpp", "const MemberWords<Wm> kToolbarWords("),
    "tree": ("modules/tree.cpp", "const MemberWords<Wm> kTreeWords("),
    "table": ("table/table_module.cpp", "const MemberWords<Member> kMembers("),
    "sheet": ("sheet/sheet_module.cpp", "const MemberWords<Member> kMembers("),
    "system": ("system/system_module.cpp", "const MemberWords<Member> kMembers("),
    "drawing": ("drawing/drawing_module.cpp", "const MemberWords<Member> kMembers("),
    "object": ("automation/object_module.cpp", "const MemberWords<Member> kMembers("),
}
# The shared member families of the window-like modules (memberRows).
FAMILY_SOURCE = ("modules/window_members.cpp", "families & ")

# Operators: written with signs, not words.
OPERATORS = ["=", "^", "*", "/", "+", "-", "&", "<", "<=", ">", ">=", "<>", ":", "[]", "()"]

# Word numbers a program writes: keywords, built-ins, events, words, modules, members.
def is_program_word(n):
    return (1 <= n <= 216 or 218 <= n <= 231 or 234 <= n <= 239 or n == 411
            or 500 <= n <= 560 or 600 <= n <= 929 or n in (930, 931)) and n != 232


def is_module_name(n):
    return 500 <= n <= 516 or n == 550


class Vocabulary:
    def __init__(self):
        self.words = {}
        for line in (ROOT / "resources/strings.txt").read_text(encoding="utf-8").splitlines():
            if not line or line.startswith("#") or "\t" not in line:
                continue
            number, text = line.split("\t", 1)
            self.words[int(number)] = text

    def name(self, n, lang):
        return self.words.get(n if lang == "ru" else n + 1000)

    def program_words(self):
        return sorted(n for n in self.words if n < 1000 and is_program_word(n)
                      and re.fullmatch(r"_?\w+", self.words[n].strip()))

    def error(self, n, lang):
        """The text of report n (a number 2001..., or a module's 930...) in the language."""
        return self.words.get(n if lang == "ru" else n + 1000)


SOURCE_FOLDERS = ("core", "library", "modules", "table", "sheet", "system", "drawing", "automation", "platform")


def code_texts():
    """Every text written in quotes in the interpreter's code."""
    texts = set()
    for folder in SOURCE_FOLDERS:
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                texts |= set(re.findall(r'"((?:[^"\\]|\\.)*)"', path.read_text(encoding="utf-8")))
    return texts


def english_messages():
    """{Russian message: its English form} of the interpreter's English messages."""
    source = (ROOT / "core/english_messages.cpp").read_text(encoding="utf-8")
    return {ru.strip(): en.strip() for ru, en in re.findall(r'\{"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}', source)}


def report_parts(field):
    return [part.strip() for part in field.split(";") if part.strip()]


def report_text(part, vocabulary, lang):
    """The text of one report of an entry: a number of the word table, or a
    message written in the code (its English form from the English messages)."""
    if part.isdigit():
        text = vocabulary.error(int(part), lang) or vocabulary.error(int(part), "ru")
        return text.replace("\\n", " ").strip()
    return english_messages().get(part, part) if lang == "en" else part


def formal_counts(path=None):
    """{word number (or fixed name): formal count} of the built-in functions."""
    return def_formal_counts((path or FORMALS_SOURCE).read_text(encoding="utf-8"))


OP_ROW = re.compile(r'^OP\(\s*\w+,\s*(\d+),\s*(\d+),\s*\d+,\s*"([^"]*)",\s*"[^"]*",\s*(\d+),\s*(-?\d+),', re.M)


def def_formal_counts(source):
    """The formal counts of the built-in functions (class 251 from operation 38)
    in the rows OP(Name, number, russian word, english word, fixed name, short
    word, class byte, formal count, handler) of an operations table."""
    result = {}
    for number, word, fixed, class_byte, formal in OP_ROW.findall(source):
        if int(number) >= 38 and class_byte == "251":
            result[int(word) if word != "0" else fixed] = int(formal)
    return result


@functools.lru_cache(maxsize=None)
def word_ids():
    """{wd:: name: word number}, the names resources/gen-strings.awk gives the words."""
    out = subprocess.run(["awk", "-v", "mode=ids", "-f", str(ROOT / "resources/gen-strings.awk"),
                          str(ROOT / "resources/strings.txt")], capture_output=True, text=True, check=True).stdout
    return {name: int(number) for name, number in re.findall(r"constexpr int (k\w+) = (\d+);", out)}


def balanced(source, i):
    """The text from the opening bracket at i to its closing one."""
    depth, pairs = 0, {"(": 1, "{": 1, ")": -1, "}": -1}
    for j in range(i, len(source)):
        depth += pairs.get(source[j], 0)
        if depth == 0:
            return source[i:j + 1]
    raise ValueError("unbalanced table at %d" % i)


ROW = re.compile(r'\{\s*(?:\w+)::\w+,\s*(wd::k\w+|0|\d+)\s*(?:,\s*"([^"]+)")?\s*\}')


def rows_words(body, ids):
    words = set()
    for word, fixed in ROW.findall(body):
        if word.startswith("wd::"):
            words.add(ids[word[4:]])  # an unknown name is an error of the table
        elif word == "0":
            words.add(fixed)
        else:
            words.add(int(word))
    words.discard(0)
    return words


@functools.lru_cache(maxsize=None)
def family_rows():
    """{family flag: its words} from memberRows in the shared families' file."""
    ids = word_ids()
    path, marker = FAMILY_SOURCE
    source = (ROOT / path).read_text(encoding="utf-8")
    families = {}
    for m in re.finditer(r"families & (k\w+)\)\s*rows\.insert\(rows\.end\(\), ", source):
        families[m.group(1)] = rows_words(balanced(source, m.end()), ids)
    return families


def member_table(name):
    """The words (numbers and fixed words) that member table `name` answers."""
    path, first = MEMBER_TABLES[name]
    source = (ROOT / path).read_text(encoding="utf-8")
    start = source.index(first)
    body = balanced(source, start + len(first) - 1)
    ids = word_ids()
    words = rows_words(body, ids)
    used = re.match(r"\(memberRows\(([^,]+),", body)
    if used:
        families = family_rows()
        for flag in re.findall(r"k\w+", used.group(1)):
            words |= families[flag]
    return words


def fixed_words():
    words = {"ОБЪЕКТ", "РИСОВАНИЕ", "СПАТЬ"}
    for name in MEMBER_TABLES:
        words |= {w for w in member_table(name) if isinstance(w, str)}
    return words | fixed_events()


def fixed_events():
    """The event suffixes fixed in the code (the text box's text change, the sheet's own)."""
    events = set(re.findall(r'kTextChangeSuffix = "(_\w+)"', (ROOT / "core/events.h").read_text(encoding="utf-8")))
    for path in sorted((ROOT / "sheet").glob("*.cpp")):
        events |= set(re.findall(r'raiseSheetEventFixed\(\w+, "(_\w+)"', path.read_text(encoding="utf-8")))
    return events


# --- the source ------------------------------------------------------------

FIELD = re.compile(r"^([a-z][a-z-]*):(.*)$")
BLOCKS = ("example", "example-en", "output", "output-en")


class Entry:
    def __init__(self, keys, where):
        self.keys, self.where = keys, where
        self.fields = {}
        self.window = False
        self.wine_only = False


class Section:
    def __init__(self, title, where):
        self.title, self.where = title, where
        self.module = None
        self.name = None
        self.shared = []
        self.tables = []
        self.texts = []
        self.entries = []


class Page:
    def __init__(self, path):
        self.path = path
        self.order, self.name, self.title = 0, path.stem, None
        self.texts, self.sections = [], []


def bilingual(value, where):
    parts = [p.strip() for p in value.split(" | ")]
    if len(parts) == 1:
        return {"ru": parts[0], "en": parts[0]}
    if len(parts) != 2:
        raise SystemExit(f"{where}: one ' | ' between the Russian and the English text")
    return dict(zip(LANGS, parts))


def parse_keys(value):
    value = value.strip()
    if value.startswith("op "):
        return [("op", value[3:].strip())]
    keys = []
    for k in value.split():
        keys.append(("word", int(k)) if k.isdigit() else ("fixed", k))
    return keys


def read_page(path):
    page = Page(path)
    lines = path.read_text(encoding="utf-8").split("\n")
    entry, section, block = None, None, None
    for number, line in enumerate(lines, 1):
        where = f"{os.path.relpath(path, ROOT)}:{number}"
        field = FIELD.match(line)
        if block is not None and not line.startswith("@") and not field:
            block.append(line)
            continue
        block = None
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@"):
            if section is None:
                raise SystemExit(f"{where}: an entry before any section")
            entry = Entry(parse_keys(line[1:]), where)
            section.entries.append(entry)
            continue
        if not field:
            raise SystemExit(f"{where}: not a field: {line!r}")
        key, value = field.group(1), field.group(2).strip()
        if key == "page":
            order, page.name = value.split()
            page.order = int(order)
        elif key == "title":
            page.title = bilingual(value, where)
        elif key == "section":
            section = Section(None, where)
            entry = None
            if value.startswith("module "):
                m = value.split()[1]
                section.module = int(m) if m.isdigit() else m
            else:
                section.title = bilingual(value, where)
            page.sections.append(section)
        elif key == "members":
            section.tables = value.split()
        elif key == "name":
            section.name = value
        elif key == "shared":
            section.shared = value.split()
        elif key == "text":
            (entry.fields.setdefault("text", []) if entry else
             section.texts if section else page.texts).append(bilingual(value, where))
        elif key in BLOCKS:
            if entry is None:
                raise SystemExit(f"{where}: {key} outside an entry")
            if key == "example" and value in ("window", "wine"):
                entry.window = True  # run and compared under Wine only
                entry.wine_only = value == "wine"
            block = entry.fields[key] = []
        elif key in ("args", "result", "does", "reports", "event"):
            if entry is None:
                raise SystemExit(f"{where}: {key} outside an entry")
            entry.fields[key] = value
        else:
            raise SystemExit(f"{where}: unknown field {key!r}")
    for s in page.sections:
        for e in s.entries:
            for b in BLOCKS:
                if b in e.fields:
                    e.fields[b] = "\n".join(e.fields[b]).strip("\n")
    return page


def read_source():
    pages = [read_page(p) for p in sorted(SOURCE.glob("*.txt"))]
    return sorted(pages, key=lambda p: p.order)


# --- translating an example into English -----------------------------------

class Translator:
    def __init__(self, vocabulary):
        self.vocabulary = vocabulary
        self.fixed = fixed_words()
        self.words = {}
        for n, text in vocabulary.words.items():
            # Module names stand in quotes only: «Модуль("ТЕКСТ")», not the member «Текст».
            if n < 1000 and is_program_word(n) and n + 1000 in vocabulary.words and not is_module_name(n):
                self.words.setdefault(text.upper(), vocabulary.words[n + 1000])
        self.quoted = {vocabulary.words[n].upper(): vocabulary.words[n + 1000]
                       for n in list(range(500, 517)) + [550, 82, 83, 84, 239] if n + 1000 in vocabulary.words}
        self.events = sorted(((t, self.words[t]) for t in self.words if t.startswith("_")),
                             key=lambda e: -len(e[0]))

    def word(self, w):
        up = w.upper()
        if w == up and w in self.fixed:
            return w  # a fixed word, written in capitals, is the same in English
        if up in self.words:
            return self.words[up]
        for suffix, english in self.events:
            if up.endswith(suffix) and len(up) > len(suffix):
                return w[:-len(suffix)] + english
        return w

    def program(self, code):
        out = []
        for line in code.split("\n"):
            comment = ""
            if "//" in line:
                line, comment = line[:line.index("//")], line[line.index("//"):]
            parts = re.split(r'("[^"]*")', line)
            for i, part in enumerate(parts):
                if part.startswith('"'):
                    inner = part[1:-1]
                    parts[i] = '"%s"' % self.quoted.get(inner.upper(), inner)
                else:
                    parts[i] = re.sub(r"\w+", lambda m: self.word(m.group(0)), part)
            out.append("".join(parts) + comment)
        return "\n".join(out)


# --- checking --------------------------------------------------------------

def module_name(vocabulary, module, lang):
    return module if isinstance(module, str) else vocabulary.name(module, lang)


def check(pages, vocabulary):
    problems = []
    formals = formal_counts()
    fixed = fixed_words()
    documented_words, documented_fixed, documented_ops = set(), set(), set()
    shared = shared_sections(pages)
    texts = code_texts()
    for page in pages:
        if not page.title:
            problems.append(f"{page.path.name}: no title")
        if not page.sections:
            problems.append(f"{page.path.name}: no sections")
        for section in page.sections:
            answered = set()
            for table in section.tables:
                if table not in MEMBER_TABLES:
                    problems.append(f"{section.where}: no member table {table!r}")
                else:
                    answered |= member_table(table)
            if isinstance(section.module, int):
                documented_words.add(section.module)
            elif section.module:
                documented_fixed.add(section.module)
            in_section = set()
            for name in section.shared:
                if name not in shared:
                    problems.append(f"{section.where}: no shared section {name!r}")
                else:
                    in_section |= {key for e in shared[name][1].entries for _, key in e.keys}
            for entry in section.entries:
                for kind, key in entry.keys:
                    if kind == "word":
                        if key not in vocabulary.words or not is_program_word(key):
                            problems.append(f"{entry.where}: {key} is not a word of the table")
                        documented_words.add(key)
                        in_section.add(key)
                    elif kind == "fixed":
                        if key not in fixed:
                            problems.append(f"{entry.where}: {key} is not a word fixed in the code")
                        documented_fixed.add(key)
                        in_section.add(key)
                    else:
                        if key not in OPERATORS:
                            problems.append(f"{entry.where}: {key} is not an operator")
                        documented_ops.add(key)
                    if answered and kind != "op" and key not in answered and "event" not in entry.fields:
                        problems.append(f"{entry.where}: the module does not answer the member {key}")
                    count = formals.get(key) if kind in ("word", "fixed") and not section.tables else None
                    if count is not None:
                        args = bilingual(entry.fields.get("args", "-"), entry.where)
                        given = 0 if args["ru"] == "-" else len(args["ru"].split(";"))
                        given_en = 0 if args["en"] == "-" else len(args["en"].split(";"))
                        if count >= 0 and (given != count or given_en != count):
                            problems.append(f"{entry.where}: {key} takes {count} arguments, the entry lists {given}")
                        if "example" not in entry.fields:
                            problems.append(f"{entry.where}: the built-in {key} has no example")
                if "args" not in entry.fields and "event" not in entry.fields and not entry.fields.get("text"):
                    problems.append(f"{entry.where}: the entry has no arguments")
                if "example" in entry.fields and "output" not in entry.fields:
                    problems.append(f"{entry.where}: the example has no output")
                for part in report_parts(entry.fields.get("reports", "")):
                    if part.isdigit():
                        if int(part) not in vocabulary.words or not (2001 <= int(part) < 3000 or 932 <= int(part) <= 937):
                            problems.append(f"{entry.where}: no report {part}")
                    elif not any(t.strip() == part for t in texts):
                        problems.append(f"{entry.where}: the report «{part}» is not a message of the code")
            for word in sorted(answered, key=str):
                if word not in in_section:
                    problems.append(f"{section.where}: the member {describe(vocabulary, word)} has no entry")
    for n in vocabulary.program_words():
        if n not in documented_words:
            problems.append(f"the word {n} «{vocabulary.words[n]}» has no entry")
    for w in sorted(fixed - documented_fixed):
        problems.append(f"the fixed word «{w}» has no entry")
    for op in OPERATORS:
        if op not in documented_ops:
            problems.append(f"the operator {op} has no entry")
    return problems


def shared_sections(pages):
    """{name: (page, section)} of the sections other sections share."""
    return {s.name: (p, s) for p in pages for s in p.sections if s.name}


def describe(vocabulary, word):
    return f"«{word}»" if isinstance(word, str) else f"{word} «{vocabulary.words.get(word)}»"


# --- writing the pages -----------------------------------------------------

LABELS = {
    "ru": {"args": "Аргументы", "result": "Результат", "reports": "Сообщения об ошибках",
           "other": "англ.", "none": "нет", "only": "только в русских программах", "event": "Событие",
           "contents": "Справочник", "guide": "Руководство", "window": "окно; проверяется только перевод",
           "op": "операция", "shared": "Общие члены", "form": "Запись"},
    "en": {"args": "Arguments", "result": "Result", "reports": "Reports",
           "other": "Russian", "none": "none", "only": "Russian programs only", "event": "Event",
           "contents": "Reference", "guide": "Guide", "window": "a window; only its translation is checked",
           "op": "operator", "shared": "Members shared with other modules", "form": "Form"},
}


def entry_names(entry, vocabulary, lang):
    """[(name in the language, name in the other language or None)]."""
    names = []
    other = "en" if lang == "ru" else "ru"
    for kind, key in entry.keys:
        if kind == "word" and key not in vocabulary.words:
            names.append((str(key), None))  # not a word: the check reports it
        elif kind == "word":
            names.append((vocabulary.name(key, lang), vocabulary.name(key, other)))
        else:
            names.append((key, None))
    return names


def english_example(entry, vocabulary):
    """False when a word of the entry exists in Russian programs only."""
    return all(vocabulary.name(key, "en") for kind, key in entry.keys if kind == "word")


def entry_programs(entry, translator):
    """{lang: (program, output)} of the entry's example."""
    if "example" not in entry.fields:
        return {}
    ru = entry.fields["example"]
    if not english_example(entry, translator.vocabulary):
        return {"ru": (ru, entry.fields.get("output", ""))}
    en = entry.fields.get("example-en") or translator.program(ru)
    out_ru = entry.fields.get("output", "")
    out_en = entry.fields.get("output-en", out_ru)
    return {"ru": (ru, out_ru), "en": (en, out_en)}


def write_entry(entry, vocabulary, translator, lang, module, formals):
    words = LABELS[lang]
    callable_entry = any(key in formals for _, key in entry.keys)
    names = entry_names(entry, vocabulary, lang)
    shown = [n for n, _ in names if n] or [n or o for n, o in names]
    heading = entry_heading(entry, vocabulary, lang)
    out = [f"### {heading}", ""]
    others = [f"`{other}`" for name, other in names if name and other and other != name]
    only = [f"`{other}`" for name, other in names if name is None]
    alias = ([f"{words['other']} " + " · ".join(others)] if others else []) + \
            ([" · ".join(only) + f" ({words['only']})"] if only else [])
    if alias:
        out += ["; ".join(alias), ""]
    f = entry.fields
    if "event" in f:
        out += [f"- {words['event']}: `{bilingual(f['event'], entry.where)[lang]}`"]
    if "args" in f:
        args = bilingual(f["args"], entry.where)[lang]
        call = (f"{module}:" if module else "") + (shown[0] if shown else "")
        if not module and not callable_entry:
            # A word of the language or an operator: how it is written.
            out += [f"- {words['form']}: `{args}`"] if args != "-" else []
        elif args == "-":
            out += [f"- {words['args']}: {words['none']}"]
        else:
            out += [f"- {words['args']}: `{call}({args})`"]
    if "result" in f:
        out += [f"- {words['result']}: {bilingual(f['result'], entry.where)[lang]}"]
    if "reports" not in f and callable_entry and not module:
        out += [f"- {words['reports']}: {words['none']}"]
    if "reports" in f:
        reports = [f"«{report_text(part, vocabulary, lang)}»" for part in report_parts(f["reports"])]
        out += [f"- {words['reports']}: " + "; ".join(reports)]
    out.append("")
    if "does" in f:
        out += [bilingual(f["does"], entry.where)[lang], ""]
    for t in f.get("text", []):
        out += [t[lang], ""]
    programs = entry_programs(entry, translator)
    if programs:
        program, output = programs.get(lang, programs["ru"])
        out += ["```tivar" + (" window" if entry.window and not entry.wine_only else ""), program, "```", "", "```output", output, "```", ""]
    return out


def heading_anchor(text):
    """The anchor the site gives a heading (as scripts/make_docs_site.py makes it)."""
    s = re.sub(r"[^\w\- ]", "", text.lower(), flags=re.UNICODE).strip()
    return re.sub(r"\s+", "-", s) or "section"


def entry_heading(entry, vocabulary, lang):
    names = entry_names(entry, vocabulary, lang)
    return " · ".join([n for n, _ in names if n] or [n or o for n, o in names])


def shared_line(section, pages, vocabulary, lang):
    """The members a module shares with others, linked to their entries."""
    answered = set()
    for table in section.tables:
        answered |= member_table(table)
    links = []
    for name in section.shared:
        page, shared = shared_sections(pages)[name]
        for entry in shared.entries:
            if any(key in answered for _, key in entry.keys):
                heading = entry_heading(entry, vocabulary, lang)
                links.append(f"[{heading}]({page.name}.md#{heading_anchor(heading)})")
    if not links:
        return []
    return [f"{LABELS[lang]['shared']}: " + ", ".join(links) + ".", ""]


def write_page(page, pages, vocabulary, translator, lang):
    words = LABELS[lang]
    formals = formal_counts()
    out = [f"# {page.title[lang]}", ""]
    others = " · ".join(f"[{p.title[lang]}]({p.name}.md)" for p in pages if p is not page)
    out += [f"{words['contents']}: {others} · [{words['guide']}](../guide.md)", ""]
    for t in page.texts:
        out += [t[lang], ""]
    for section in page.sections:
        module = None
        if section.module is not None:
            module = module_name(vocabulary, section.module, lang)
            title = f"{module}"
            other = module_name(vocabulary, section.module, "en" if lang == "ru" else "ru")
            if other != module:
                title += f" ({words['other']} {other})"
        else:
            title = section.title[lang]
        out += [f"## {title}", ""]
        for t in section.texts:
            out += [t[lang], ""]
        out += shared_line(section, pages, vocabulary, lang)
        for entry in section.entries:
            out += write_entry(entry, vocabulary, translator, lang, "X" if module else None, formals)
    return "\n".join(out).rstrip("\n") + "\n"


def pages_text(pages, vocabulary):
    translator = Translator(vocabulary)
    return {(lang, page.name): write_page(page, pages, vocabulary, translator, lang)
            for page in pages for lang in LANGS}


def programs(pages, vocabulary):
    translator = Translator(vocabulary)
    found = []
    for page in pages:
        for section in page.sections:
            for entry in section.entries:
                for lang, (code, output) in entry_programs(entry, translator).items():
                    found.append({"where": f"{entry.where} ({lang})", "lang": lang, "program": code,
                                  "output": output, "window": entry.window, "wine_only": entry.wine_only})
    return found


def main(argv):
    vocabulary = Vocabulary()
    pages = read_source()
    if argv[1:] == ["--programs"]:
        print(json.dumps(programs(pages, vocabulary), ensure_ascii=False, indent=1))
        return 0
    texts = pages_text(pages, vocabulary)
    if argv[1:] == ["--check"]:
        problems = check(pages, vocabulary)
        for (lang, name), text in texts.items():
            path = ROOT / "docs" / lang / "reference" / (name + ".md")
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                problems.append(f"{path.relative_to(ROOT)} is not what the source gives: run scripts/make_reference.py")
        for lang in LANGS:
            for path in (ROOT / "docs" / lang / "reference").glob("*.md"):
                if (lang, path.stem) not in texts:
                    problems.append(f"{path.relative_to(ROOT)} has no source")
        for p in problems:
            print("FAIL:", p)
        if not problems:
            print(f"reference ok: {len(pages)} pages, {len(programs(pages, vocabulary))} examples")
        return 1 if problems else 0
    if argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    for lang in LANGS:
        folder = ROOT / "docs" / lang / "reference"
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("*.md"):
            if (lang, old.stem) not in texts:
                old.unlink()
    for (lang, name), text in texts.items():
        (ROOT / "docs" / lang / "reference" / (name + ".md")).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
