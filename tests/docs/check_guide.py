#!/usr/bin/env python3
"""Runs every program of the language guide and compares what it shows with
the output block written under it.

The guide marks its programs with fenced blocks:

    ```tivar            a program that opens no window: run by the native
                        runner (--mode native) and by tivar.exe under Wine
                        (--mode win32)
    ```tivar window     a program with windows: run by tivar.exe under Wine
                        (--mode win32); a screenshot is taken, then the
                        window is asked to close (Alt+F4, up to three times)
                        and the program must end by itself
    ```file NAME        a file (a module file, say) put into the working
                        folder of the next program

and every tivar block is followed by an ```output block: the message boxes the
program shows, each as a line "== title" and its text, as the runner's box
log (--boxes / runbox --log) writes them. An empty output block means "no
box". A program must end with exit code 0 within its time limit.

    check_guide.py --mode native --tivar PATH GUIDE.md...
    check_guide.py --mode win32 --tivar TIVAR.EXE --runbox RUNBOX.EXE
                   [--shots DIR] [--programs batch|window] GUIDE.md...
    check_guide.py --mode native --tivar PATH --print GUIDE.md   (shows what
                   each program gives, to write a new output block)
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FENCE = re.compile(r"^```(.*)$")


class Program:
    def __init__(self, guide, line, code, window, files):
        self.guide, self.line, self.code = guide, line, code
        self.window, self.files = window, files
        self.expected = None

    def where(self):
        return f"{os.path.relpath(self.guide)}:{self.line}"


def fenced_blocks(path):
    """Yields (line number, info string, text) for each fenced block."""
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        start, info, body = i + 1, m.group(1).strip(), []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        if i == len(lines):
            raise SystemExit(f"{path}:{start}: a fenced block is not closed")
        yield start, info, "\n".join(body)
        i += 1


def read_programs(path):
    """The guide's programs with their files and expected outputs; a tivar
    block without an output block right after it is an error."""
    programs, files, errors, waiting = [], {}, [], None
    for line, info, text in fenced_blocks(path):
        words = info.split()
        kind = words[0] if words else ""
        if waiting is not None:
            if kind == "output":
                waiting.expected = text
                programs.append(waiting)
                waiting = None
                continue
            errors.append(f"{waiting.where()}: the program has no output block after it")
            waiting = None
        if kind == "tivar":
            extra = words[1:]
            if extra not in ([], ["window"]):
                errors.append(f"{path}:{line}: unknown marks {' '.join(extra)!r}")
            waiting = Program(path, line, text, extra == ["window"], files)
            files = {}
        elif kind == "file":
            if len(words) != 2 or "/" in words[1]:
                errors.append(f"{path}:{line}: a file block needs one plain file name")
            else:
                files[words[1]] = text
        elif kind == "output":
            errors.append(f"{path}:{line}: an output block with no program before it")
    if waiting is not None:
        errors.append(f"{waiting.where()}: the program has no output block after it")
    if files:
        errors.append(f"{path}: file blocks at the end belong to no program")
    return programs, errors


def normalized(text):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return "\n".join(line.rstrip() for line in lines).strip("\n")


def prepare(program, work):
    for name, text in program.files.items():
        with open(os.path.join(work, name), "w", encoding="utf-8", newline="\r\n") as f:
            f.write(text + "\n")
    with open(os.path.join(work, "guide.v"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(program.code + "\n")


def run_native(program, work, args):
    prepare(program, work)
    try:
        done = subprocess.run([args.tivar, "--boxes=boxes.txt", "guide.v"], cwd=work,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        return None, "did not end within 30 s"
    problem = None if done.returncode == 0 else f"ended with exit code {done.returncode}"
    return read_boxes(work), problem


def run_wine_batch(program, work, args):
    """Runs a program without windows with tivar.exe under Wine."""
    prepare(program, work)
    exe = "Z:" + os.path.abspath(args.tivar).replace("/", "\\")
    with open(os.path.join(work, "run.log"), "wb") as log:
        done = subprocess.run(
            ["bash", os.path.join(ROOT, "scripts/wine-exec.sh"), os.path.abspath(args.runbox),
             "--answer", "no", "--log", "boxes.txt", "--timeout", "40", "--", exe, "guide.v"],
            cwd=work, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            env=dict(os.environ, TIVAR_TEST_TIMEOUT="60"))
    problem = None if done.returncode == 0 else f"ended with exit code {done.returncode}"
    return read_boxes(work), problem


def run_window(program, work, args, number):
    """Starts the program under Wine, photographs the screen, asks the window
    to close with Alt+F4 and waits for the program to end."""
    prepare(program, work)
    env = dict(os.environ)
    display = env.get("TIVAR_XVFB_DISPLAY", ":97")
    exe = "Z:" + os.path.abspath(args.tivar).replace("/", "\\")
    log = open(os.path.join(work, "run.log"), "wb")
    runner = subprocess.Popen(
        ["bash", os.path.join(ROOT, "scripts/wine-exec.sh"), os.path.abspath(args.runbox),
         "--answer", "no", "--log", "boxes.txt", "--timeout", "40", "--", exe, "guide.v"],
        cwd=work, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
        env=dict(env, TIVAR_TEST_TIMEOUT="60"))
    time.sleep(5)
    xenv = dict(env, DISPLAY=display)
    problem = None
    if runner.poll() is not None:
        problem = "ended before its window could be closed"
    else:
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            shot = os.path.join(args.shots, f"{os.path.basename(os.path.dirname(program.guide))}-{number}.png")
            subprocess.run(["import", "-window", "root", shot], env=xenv, check=False)
        # A key pressed while Wine is still busy can be lost: ask up to three times.
        for _ in range(3):
            subprocess.run(["xdotool", "key", "alt+F4"], env=xenv, check=False)
            try:
                runner.wait(timeout=8)
                break
            except subprocess.TimeoutExpired:
                pass
        if runner.poll() is None:
            runner.kill()
            runner.wait()
            problem = "did not end when its window was asked to close"
    if problem is None and runner.returncode != 0:
        problem = f"ended with exit code {runner.returncode}"
    log.close()
    return read_boxes(work), problem


def read_boxes(work):
    path = os.path.join(work, "boxes.txt")
    if not os.path.exists(path):
        return ""
    return open(path, "rb").read().decode("utf-8", errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["native", "win32"], required=True)
    parser.add_argument("--tivar", required=True)
    parser.add_argument("--runbox")
    parser.add_argument("--shots")
    parser.add_argument("--programs", choices=["all", "batch", "window"], default="all",
                        help="run only the programs without windows, or only those with")
    parser.add_argument("--print", action="store_true", dest="show")
    parser.add_argument("guides", nargs="+")
    args = parser.parse_args()
    args.tivar = os.path.abspath(args.tivar)
    if args.mode == "win32" and not args.runbox:
        parser.error("--mode win32 needs --runbox")

    failures, counts = [], {}
    for guide in args.guides:
        programs, errors = read_programs(guide)
        failures += errors
        counts[guide] = len(programs)
        if not programs:
            failures.append(f"{guide}: no programs found")
        for number, program in enumerate(programs, 1):
            if program.window and args.mode != "win32":
                continue
            if args.programs != "all" and program.window != (args.programs == "window"):
                continue
            work = tempfile.mkdtemp(prefix="tivar-guide.")
            if program.window:
                actual, problem = run_window(program, work, args, number)
            elif args.mode == "win32":
                actual, problem = run_wine_batch(program, work, args)
            else:
                actual, problem = run_native(program, work, args)
            if args.show:
                print(f"--- {program.where()}{' (' + problem + ')' if problem else ''}")
                print(normalized(actual or ""))
            bad = problem is not None or normalized(actual or "") != normalized(program.expected)
            if problem:
                failures.append(f"{program.where()}: the program {problem}")
            if actual is not None and normalized(actual) != normalized(program.expected):
                diff = "\n".join(difflib.unified_diff(
                    normalized(program.expected).split("\n"), normalized(actual).split("\n"),
                    "expected", "actual", lineterm=""))
                failures.append(f"{program.where()}: the output differs\n{diff}")
            if bad:
                print(f"working folder kept: {work}")
            else:
                shutil.rmtree(work)
            print(f"{'FAIL' if bad else 'ok  '} {program.where()}{' (window)' if program.window else ''}")
    if len(set(counts.values())) > 1:
        failures.append("the guides hold different numbers of programs: " +
                        ", ".join(f"{os.path.relpath(g)} {n}" for g, n in counts.items()))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
