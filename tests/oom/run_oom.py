#!/usr/bin/env python3
"""Runs programs under the allocation-failure injector (tivar_oom), failing
the N-th allocation for a spread of N over each program's run, and requires
every run to end either as the program's normal run does (its expected
out.txt and boxes) or with a clean report: a box about memory, the boxes
before it and out.txt as far as they go those of the normal run, the normal
exit code; never a crash, a sanitizer's report, std::terminate or a hang.

  run_oom.py INTERPRETER SOURCE-ROOT [RUNBOX]

With RUNBOX, INTERPRETER is tivar_oom.exe, run under Wine by the box
answerer RUNBOX (runbox.exe); it runs the programs with windows as well.

Each program is first run with no failure, which must give its expected
results and says how many allocations the run makes (M). The runs with a
failure then take N = 1 .. M with a stride, so that a program gets about
TIVAR_OOM_RUNS runs (default 100); TIVAR_OOM_FULL=1 takes every N.
Some runs (TIVAR_OOM_PERSISTENT_RUNS a program, default 10) fail every
allocation from the N-th on: there the report itself may be lost, but the
run must still end without a crash, and with exit code 1 when no report
could be shown.
Prints what it found and the figures: allocations counted, failures
injected, distinct sites that failed (the first frame of tivar's own code
below the allocation), and how the runs ended."""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

# What the box of a failed allocation says, in either language: the memory
# reports, and those of a module, an element or a query that could not be made
# (in English "Can't create", but for the registry, a shortcut or an
# automation object, which are the system's refusals).
MEMORY_REPORT = re.compile(r"памят|memory|Невозможно создать|Не удалось создать запрос|"
                           r"Can't create (?!the (?-i:registry|shortcut|object!))", re.IGNORECASE)
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|runtime error:|terminate called|Segmentation fault")
TIMEOUT = 90  # (the box answerer ends a tivar.exe run after 60 s itself)
# Programs also translated with "-t" under the injector, and run from their image.
PRETRANSLATED = {"core_actions.v", "table_edit.v", "module_file.v", "execute_text.v", "texts.v"}


def directives(path):
    """The "// test: ..." lines that open a program."""
    found = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            if not line.startswith("//"):
                break
            m = re.match(r"//\s*test:\s*(.*)", line)
            if m:
                found.append(m.group(1).strip())
    return found


class Program:
    """A program test, run as it is ("run"), translated with "-t"
    ("translate": the image it writes is what is compared) or translated
    first and its image run ("image")."""
    def __init__(self, path, mode="run"):
        self.path = path
        self.dir = os.path.dirname(path)
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.mode = mode
        self.image = None  # "translate": the image of the run with no failure
        self.directives = directives(path)
        self.answer = "no"
        self.exit_code = 0
        self.fixtures = []
        for d in self.directives:
            word, _, rest = d.partition(" ")
            if word == "answer":
                self.answer = rest.strip()
            elif word == "exit":
                self.exit_code = int(rest)
            elif word == "fixture":
                self.fixtures.append(rest.strip())
        # A program that switches the error boxes off («КонтрольОшибок(0)»)
        # chose to be told of failures by the values it gets, not by boxes.
        with open(path, encoding="utf-8", errors="replace") as f:
            source = f.read()
        self.reports_off = re.search(r"(КонтрольОшибок|CheckError)\(\s*0\s*\)", source, re.I) is not None
        self.out = self.read_expected(".out", "cp1251")
        self.boxes = self.read_expected(".boxes", "utf-8")
        if mode == "translate":
            self.exit_code, self.out, self.boxes = 1, b"", b""

    def label(self):
        return self.name if self.mode == "run" else f"{self.name} ({self.mode})"

    def read_expected(self, suffix, encoding):
        path = os.path.join(self.dir, self.name + suffix)
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as f:
            data = f.read()
        # .out files are kept in UTF-8; the program writes CP1251.
        return data.decode("utf-8").encode(encoding) if suffix == ".out" else data

    def native(self):
        return not any(d in ("window", "win32") for d in self.directives)


class Run:
    def __init__(self, program, n, persistent, rc, out, boxes, image, stderr, log, timed_out):
        self.program, self.n, self.rc, self.out, self.boxes, self.image = program, n, rc, out, boxes, image
        self.persistent = persistent
        self.stderr, self.timed_out = stderr, timed_out
        self.failed = any(line.startswith("failed") for line in log)
        self.allocations = next((int(line.split()[1]) for line in log if line.startswith("allocations")), None)
        self.sites = [int(line.split()[1], 16) for line in log if line.startswith("site")]

    def normal(self):
        p = self.program
        return (self.rc == p.exit_code and self.out == p.out and self.boxes == p.boxes and
                (p.image is None or self.image == p.image))

    def verdict(self):
        """'normal', 'report', or a fault's description."""
        p = self.program
        if self.timed_out:
            return "hang"
        if SANITIZER.search(self.stderr):
            return "crash: " + SANITIZER.search(self.stderr).group(0)
        if self.rc < 0:
            return f"crash: signal {-self.rc}"
        if self.normal():
            return "normal"
        if not self.failed:
            return "different results with no failed allocation"
        if self.rc == 1 and not self.out and ("недостаточно памяти" in self.stderr and not self.boxes or
                                              MEMORY_REPORT.search(self.boxes.decode("utf-8", "replace"))):
            return "report"  # the runner's own, before the interpreter ran, or no report could be shown
        if self.persistent:
            return self.persistent_verdict()
        if self.rc != p.exit_code:
            return f"exit code {self.rc}"
        boxes = self.boxes.decode("utf-8", "replace").split("== ")
        expected = p.boxes.decode("utf-8", "replace").split("== ")
        k = next((i for i, b in enumerate(boxes) if MEMORY_REPORT.search(b)), None)
        if k is None:
            return "silent by choice" if p.reports_off else "different results and no memory report"
        if boxes[:k] != expected[:k]:
            return "other boxes before the memory report"
        if p.answer == "no" and not p.out.startswith(self.out):
            return "out.txt is not the start of the normal one"
        if p.image is not None and self.image not in (b"", p.image):
            return "an image unlike the normal one was written"
        return "report"

    def persistent_verdict(self):
        """Every allocation from the N-th on fails: the report itself may not
        be shown, but then the exit code says that the run failed."""
        p = self.program
        boxes = self.boxes.decode("utf-8", "replace")
        # ("-t" always ends with exit code 1: there the missing image tells.)
        if (self.rc == p.exit_code and not MEMORY_REPORT.search(boxes) and not (p.mode == "translate" and not self.image)
                and not p.reports_off):
            return "a failed run ended as a normal one"
        if self.rc not in (p.exit_code, 1):
            return f"exit code {self.rc}"
        if p.answer == "no" and not p.out.startswith(self.out):
            return "out.txt is not the start of the normal one"
        if p.image is not None and self.image not in (b"", p.image):
            return "an image unlike the normal one was written"
        return "report"


RUNBOX = None  # tivar_oom.exe: the box answerer it runs under (Wine)


def command_line(interpreter, answer):
    """The command that runs the interpreter, to which the program's own
    command line is added."""
    if RUNBOX is None:
        return [interpreter, f"--answer={answer}", "--boxes=boxes.txt"]
    wine = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-exec.sh")
    return [wine, RUNBOX, "--answer", answer, "--log", "boxes.txt", "--timeout", "60", "--",
            "Z:" + interpreter.replace("/", "\\")]


def run(interpreter, program, n, persistent=False):
    with tempfile.TemporaryDirectory(prefix=f"tivar-oom.{program.name}.") as work:
        shutil.copy(program.path, os.path.join(work, program.name + ".v"))
        for fixture in program.fixtures:
            target = os.path.join(work, fixture)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            source = os.path.join(program.dir, "fixtures", fixture)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        source, image = program.name + ".v", program.name + ".+"
        options = command_line(interpreter, program.answer)
        if program.mode == "image":
            # "-t" ends with exit code 1 when the image is written.
            subprocess.run(options + [source, "-t"], cwd=work, env=dict(os.environ, TIVAR_FAIL_ALLOCATION="0"),
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
            if os.path.exists(os.path.join(work, "boxes.txt")):
                os.remove(os.path.join(work, "boxes.txt"))
        command = {"run": [source], "translate": [source, "-t"], "image": [image]}[program.mode]
        log_path = os.path.join(work, "allocations.log")
        env = dict(os.environ, TIVAR_FAIL_ALLOCATION=f"{n}+" if persistent else str(n), TIVAR_ALLOCATION_LOG=log_path)
        timed_out = False
        try:
            done = subprocess.run(options + command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=TIMEOUT)
            rc, stderr = done.returncode, done.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as e:
            rc, stderr, timed_out = -9, (e.stderr or b"").decode("utf-8", "replace"), True

        def read(name):
            path = os.path.join(work, name)
            return open(path, "rb").read() if os.path.exists(path) else b""
        log = read("allocations.log").decode().splitlines()
        return Run(program, n, persistent, rc, read("out.txt"), read("boxes.txt"), read(image) if program.mode == "translate" else None,
                   stderr, log, timed_out)


def chosen(program, count, runs, every=True):
    """The allocations to fail: a stride over 1..count, started at a place
    that differs from program to program (so that together they cover more)."""
    if runs <= 0:
        return []
    if (every and os.environ.get("TIVAR_OOM_FULL") == "1") or count <= runs:
        return list(range(1, count + 1))
    stride = -(-count // runs)
    start = 1 + zlib.crc32(program.label().encode()) % stride
    picked = list(range(start, count + 1, stride))
    # The first allocations of a run and its last ones are always tried.
    return sorted(set(picked) | {1, 2, 3, count - 1, count})


def site_names(interpreter, root, offsets):
    """Each offset's first frame in tivar's own sources (not the injector)."""
    if not offsets:
        return {}
    offsets = sorted(offsets)
    out = subprocess.run(["addr2line", "-f", "-C", "-i", "-a", "-e", interpreter] + [hex(o) for o in offsets],
                         capture_output=True, text=True).stdout.splitlines()
    names, current, frames = {}, None, []

    def settle():
        if current is None:
            return
        for function, place in frames:
            path = place.split(":")[0]
            if path.startswith(root) and "/tests/oom/" not in path:
                names[current] = f"{os.path.relpath(path, root)}: {function.split('(')[0]}"
                return
        names[current] = None
    i = 0
    while i < len(out):
        if out[i].startswith("0x"):
            settle()
            current, frames = int(out[i], 16), []
            i += 1
        else:
            frames.append((out[i], out[i + 1] if i + 1 < len(out) else ""))
            i += 2
    settle()
    return names


def main():
    global RUNBOX
    interpreter, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if len(sys.argv) > 3:
        RUNBOX = os.path.abspath(sys.argv[3])
    # Under Wine a run takes half a second: fewer runs a program there.
    runs_per_program = int(os.environ.get("TIVAR_OOM_RUNS", "100" if RUNBOX is None else "12"))
    persistent_runs = int(os.environ.get("TIVAR_OOM_PERSISTENT_RUNS", "10" if RUNBOX is None else "3"))
    programs = []
    for folder in ("tests/programs", "tests/oom/programs"):
        folder = os.path.join(root, folder)
        for name in sorted(os.listdir(folder)):
            if name.endswith(".v"):
                p = Program(os.path.join(folder, name))
                # tivar.exe runs the programs with windows too (not those
                # that drive Windows components: they share the registry).
                if p.native() or (RUNBOX is not None and "win32" not in p.directives):
                    programs.append(p)
                if name in PRETRANSLATED:
                    programs += [Program(p.path, "translate"), Program(p.path, "image")]
    faults, verdicts, counted, injected = [], {}, 0, 0
    offsets = {}  # failing stack -> how many runs
    # Wine runs share one wineserver: fewer at once.
    workers = os.cpu_count() or 2
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers if RUNBOX is None else min(workers, 8)) as pool:
        baselines = list(pool.map(lambda p: run(interpreter, p, 0), programs))
        jobs = []
        for p, base in zip(programs, baselines):
            if p.mode == "translate" and base.rc == 1 and base.image:
                p.image = base.image
            if base.verdict() != "normal" or base.allocations is None:
                faults.append(f"{p.label()}: the run with no failure did not end normally: {base.verdict()}\n"
                              f"{base.stderr[-2000:]}")
                continue
            counted += base.allocations
            jobs += [pool.submit(run, interpreter, p, n) for n in chosen(p, base.allocations, runs_per_program)]
            jobs += [pool.submit(run, interpreter, p, n, True)
                     for n in chosen(p, base.allocations, persistent_runs, every=False)]
        for job in jobs:
            r = job.result()
            v = r.verdict()
            injected += r.failed
            if r.failed:
                offsets.setdefault(tuple(r.sites), []).append(v)
            kind = v if v in ("normal", "report", "silent by choice") else "fault"
            verdicts[kind] = verdicts.get(kind, 0) + 1
            if kind == "fault":
                faults.append(f"{r.program.label()}, allocation {r.n}{' and all after it' if r.persistent else ''} "
                              f"failing: {v} (exit code {r.rc})\n"
                              f"{r.stderr[-3000:]}")
    names = site_names(interpreter, root, {o for stack in offsets for o in stack}) if RUNBOX is None else {}
    sites = {}
    for stack, vs in offsets.items():
        site = next((names[o] for o in stack if names.get(o)), "?")
        sites.setdefault(site, []).extend(vs)
    for fault in faults:
        print("FAULT:", fault)
    print(f"programs {len(programs)}, allocations counted {counted}, runs {sum(verdicts.values())}, "
          f"failures injected {injected}, distinct failing sites {len(sites)}")
    print("runs ending: " + ", ".join(f"{k} {v}" for k, v in sorted(verdicts.items())))
    if os.environ.get("TIVAR_OOM_SITES") == "1":
        for site, vs in sorted(sites.items()):
            print(f"  {site}: " + ", ".join(f"{v} {vs.count(v)}" for v in sorted(set(vs))))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
