#!/usr/bin/env python3
"""Checks the language reference: its source names every word of the
vocabulary, every member the modules answer and every operator, names no word
that does not exist, and the pages docs/*/reference/*.md are what the source
gives (scripts/make_reference.py --check); then runs every example, the
Russian one as written and the English one as translated, and compares what
it shows with the output written under it.

Examples without windows are run by the native runner (--mode native).
Under Wine (--mode win32) tivar.exe runs every example, the window examples
(they close their windows themselves) included, and the outputs are compared;
the native runner, which has no windows, runs the window examples only to see
that they translate and run without a report; the examples marked "wine"
(automation objects, the registry) it does not run at all.

    check_reference.py --mode native --tivar PATH
    check_reference.py --mode win32 --tivar TIVAR.EXE --runbox RUNBOX.EXE [--only-windows | --no-windows]
    check_reference.py ... --fill     write the outputs the examples give into
                                      the source (to write a new entry)
"""
import argparse
import concurrent.futures
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import check_guide  # noqa: E402
import make_reference  # noqa: E402

REPORT_LINES = ("Продолжить выполнение программы?", "Continue program?")


class Example:
    def __init__(self, found):
        self.where, self.lang = found["where"], found["lang"]
        self.code, self.expected, self.window = found["program"], found["output"], found["window"]
        self.wine_only = found["wine_only"]
        self.files = {}


def run(example, args):
    work = tempfile.mkdtemp(prefix="tivar-ref.")
    try:
        if args.mode == "native":
            actual, problem = check_guide.run_native(example, work, args)
        else:
            actual, problem = check_guide.run_wine_batch(example, work, args)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return check_guide.normalized(actual or ""), problem


def judge(example, actual, problem, args):
    """The failure of one example, or None."""
    if problem:
        return f"{example.where}: the example {problem}"
    if example.window and args.mode == "native":
        if any(line in actual for line in REPORT_LINES):
            return f"{example.where}: the window example reports an error:\n{actual}"
        return None
    expected = check_guide.normalized(example.expected)
    if actual != expected:
        diff = "\n".join(difflib.unified_diff(expected.split("\n"), actual.split("\n"),
                                              "expected", "actual", lineterm=""))
        return f"{example.where}: the output differs\n{diff}"
    return None


def fill(results):
    """Writes the outputs given into the source: {(file, entry line): {lang: output}}."""
    by_file = {}
    for example, actual in results:
        path, line = re.match(r"^(.*):(\d+) \((\w+)\)$", example.where).group(1, 2)
        by_file.setdefault(path, {}).setdefault(int(line), {})[example.lang] = actual
    for path, entries in by_file.items():
        full = os.path.join(ROOT, path)
        lines = open(full, encoding="utf-8").read().split("\n")
        out, entry, i = [], None, 0
        while i < len(lines):
            line = lines[i]
            if line.startswith("@"):
                entry = i + 1
            if re.match(r"^(output|output-en):", line) and entry in entries:
                i += 1
                while i < len(lines) and not lines[i].startswith("@") and not make_reference.FIELD.match(lines[i]):
                    i += 1
                continue
            out.append(line)
            if re.match(r"^example(-en)?:", line) and entry in entries:
                i += 1
                while i < len(lines) and not lines[i].startswith("@") and not make_reference.FIELD.match(lines[i]):
                    out.append(lines[i])
                    i += 1
                if i < len(lines) and lines[i].startswith("example-en:"):
                    continue
                while out and not out[-1].strip():
                    out.pop()
                got = entries[entry]
                out += ["output:"] + ([got["ru"]] if got.get("ru") else [])
                if got.get("en", got.get("ru")) != got.get("ru"):
                    out += ["output-en:"] + ([got["en"]] if got["en"] else [])
                continue
            i += 1
        open(full, "w", encoding="utf-8").write("\n".join(out).rstrip("\n") + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["native", "win32"], required=True)
    parser.add_argument("--tivar", required=True)
    parser.add_argument("--runbox")
    parser.add_argument("--fill", action="store_true")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only-windows", action="store_true", help="run only the window examples")
    parser.add_argument("--no-windows", action="store_true", help="run only the examples without windows")
    args = parser.parse_args()
    args.tivar = os.path.abspath(args.tivar)
    if args.mode == "win32" and not args.runbox:
        parser.error("--mode win32 needs --runbox")

    failures = []
    if not args.fill:
        done = subprocess.run([sys.executable, os.path.join(ROOT, "scripts/make_reference.py"), "--check"],
                              capture_output=True, text=True)
        print(done.stdout, end="")
        if done.returncode != 0:
            failures.append("the reference's source and pages do not agree (above)")

    vocabulary = make_reference.Vocabulary()
    examples = [Example(f) for f in make_reference.programs(make_reference.read_source(), vocabulary)]
    if args.only_windows:
        examples = [e for e in examples if e.window]
    if args.no_windows:
        examples = [e for e in examples if not e.window]
    if args.mode == "native":
        examples = [e for e in examples if not e.wine_only]  # automation, the registry: Windows only
    if not examples:
        failures.append("the reference has no examples")
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda e: (e, run(e, args)), examples))
    filled = []
    for example, (actual, problem) in results:
        failure = judge(example, actual, problem, args)
        if args.fill and example.window == (args.mode == "win32"):
            filled.append((example, actual))
            if problem:
                print(f"{example.where}: {problem}")
            continue
        print(f"{'FAIL' if failure else 'ok  '} {example.where}")
        if failure:
            failures.append(failure)
    if args.fill:
        fill(filled)
        return 0
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(examples)} examples, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
