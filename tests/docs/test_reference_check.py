#!/usr/bin/env python3
"""The reference's check catches what it is there for: a copy of the source,
spoiled one way at a time, must fail with the problem named (a word without
an entry, an entry for a word that does not exist, a misspelt fixed member, a
member the module does not answer, a built-in with the wrong number of
arguments, a report that is not a message of the code, an example whose
output differs), and the copy as it is must pass.

    test_reference_check.py --tivar NATIVE_RUNNER
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(ROOT, "docs/reference")

# (what is changed: file, text, replacement; a line the check must print)
SPOILED = [
    ("texts.txt", "@35\n", "@35000\n", "the word 35 «Длина» has no entry"),
    ("texts.txt", "@35\n", "@35 9999\n", "9999 is not a word of the table"),
    ("window.txt", "@РАЗМЕР\n", "@РАЗМЕРЫ\n", "РАЗМЕРЫ is not a word fixed in the code"),
    ("window.txt", "@РАЗМЕР\n", "@РАЗМЕР 712\n", "the module does not answer the member 712"),
    ("texts.txt", "args: текст; что; с позиции | text; what; from\n", "args: текст; что | text; what\n",
     "46 takes 3 arguments, the entry lists 2"),
    ("table.txt", "reports: 2023\n", "reports: В таблице нет строк!\n",
     "the report «В таблице нет строк!» is not a message of the code"),
    ("texts.txt", "== ТИВАР-5\nabc aaaaaa\n", "== ТИВАР-5\nabc aaaaaaa\n", "the output differs"),
]


def check(source, tivar):
    env = dict(os.environ, TIVAR_REFERENCE_SOURCE=source)
    done = subprocess.run([sys.executable, os.path.join(HERE, "check_reference.py"), "--mode", "native",
                           "--tivar", tivar], env=env, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tivar", required=True)
    args = parser.parse_args()
    failures = []
    work = tempfile.mkdtemp(prefix="tivar-refcheck.")
    try:
        copy = os.path.join(work, "reference")
        shutil.copytree(SOURCE, copy)
        code, out = check(copy, args.tivar)
        if code != 0:
            failures.append("the unchanged source does not pass:\n" + out[-2000:])
        for name, text, replacement, expected in SPOILED:
            shutil.rmtree(copy)
            shutil.copytree(SOURCE, copy)
            path = os.path.join(copy, name)
            source = open(path, encoding="utf-8").read()
            if text not in source:
                failures.append(f"{name} no longer holds {text!r}: the test needs a new place to spoil")
                continue
            open(path, "w", encoding="utf-8").write(source.replace(text, replacement, 1))
            code, out = check(copy, args.tivar)
            if code == 0 or expected not in out:
                failures.append(f"{name} with {replacement!r}: the check did not say {expected!r}\n{out[-1500:]}")
            else:
                print(f"ok   {expected}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
