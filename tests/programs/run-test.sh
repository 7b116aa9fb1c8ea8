#!/usr/bin/env bash
# Runs one end-to-end program test in a fresh working folder and compares its
# results: out.txt (CP1251, compared as UTF-8) with NAME.out and the log of
# its message boxes with NAME.boxes; a missing expected file means "none",
# but a test needs at least one of them (a program that must leave neither
# a file nor a box tests nothing). With NAME.check the checker's list is
# compared too, with NAME.lines the native runner's «FILE:LINE: message» lines.
#   run-test.sh win32|native INTERPRETER RUNBOX-OR-EMPTY DIR/NAME.v
# Directives, in the comment lines that open the program:
#   // test: window        opens windows: tivar.exe under Wine only
#   // test: win32         uses Windows services or components: tivar.exe under Wine only
#   // test: answer yes    error boxes are answered Yes (default No)
#   // test: fixture FILE  copy DIR/fixtures/FILE into the working folder
#   // test: exit N        the expected exit code (default 0)
set -euo pipefail
mode=$1 interpreter=$2 runbox=$3 test=$4
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
dir=$(cd "$(dirname "$test")" && pwd)
name=$(basename "$test" .v)
if [[ $name == *-* ]]; then
    echo "FAIL: test name '$name' has a dash; the interpreter cuts its command line there"
    exit 1
fi
if [[ ! -f $dir/$name.out && ! -f $dir/$name.boxes ]]; then
    echo "FAIL: $name has neither $name.out nor $name.boxes: nothing to compare its run with"
    exit 1
fi

# (awk reads to the end: leaving early would end sed by SIGPIPE, which
# pipefail turns into a silent failure of the whole test.)
directives=$(sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$test" | awk '
    done { next }
    /^[ \t]*$/ { next }
    /^[ \t]*\/\// { if (sub(/^[ \t]*\/\/[ \t]*test:[ \t]*/, "")) print; next }
    { done = 1 }')
directive() { sed -n "s/^$1[[:space:]]*//p" <<<"$directives"; }
answer=$(directive answer | tail -n1)
answer=${answer:-no}
expected_rc=$(directive exit | tail -n1)
expected_rc=${expected_rc:-0}
if [[ $mode == native ]] && grep -qxE 'window|win32' <<<"$directives"; then
    echo "skipped: $name opens windows or drives Windows components, so only tivar.exe runs it"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-test.$name.XXXXXX")
cp "$test" "$work/$name.v"
while read -r fixture; do
    [[ -n $fixture ]] || continue
    mkdir -p "$work/$(dirname "$fixture")"
    cp -r "$dir/fixtures/$fixture" "$work/$fixture"
done < <(directive fixture)

cd "$work"
rc=0
case $mode in
win32)
    tivar=$(readlink -f "$interpreter")
    TIVAR_TEST_TIMEOUT=90 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer "$answer" \
        --log boxes.txt --timeout 60 -- "Z:${tivar//\//\\}" "$name.v" </dev/null >run.log 2>&1 || rc=$?
    ;;
native)
    timeout -k 10 60 "$interpreter" --answer="$answer" --boxes=boxes.txt "$name.v" </dev/null >run.log 2>&1 || rc=$?
    ;;
*)
    echo "usage: run-test.sh win32|native INTERPRETER RUNBOX-OR-EMPTY TEST.v" >&2
    exit 2
    ;;
esac

failed=0
fail() { echo "FAIL: $*"; failed=1; }
[[ $rc == 124 ]] && fail "$name.v did not end within its time limit"
[[ $rc != "$expected_rc" && $rc != 124 ]] && fail "exit code $rc, expected $expected_rc"

# compare EXPECTED ACTUAL WHAT: byte for byte; the diff shows CR as \r.
visible() { sed 's/\r/\\r/g' "$1"; }
compare() {
    if [[ -f $1 && -f $2 ]]; then
        cmp -s "$1" "$2" && return
        diff -u --label "expected $3" --label "actual $3" <(visible "$1") <(visible "$2") || true
        fail "$3 differs"
    elif [[ -f $1 ]]; then
        fail "no $3 (expected $(basename "$1"))"
    elif [[ -f $2 ]]; then
        fail "unexpected $3:"
        cat "$2"
    fi
}
if [[ -f out.txt ]] && ! iconv -f CP1251 -t UTF-8 out.txt >out.utf8.txt; then
    fail "out.txt is not CP1251 text"
fi
compare "$dir/$name.out" out.utf8.txt out.txt
[[ -s boxes.txt ]] || rm -f boxes.txt   # an empty log: no boxes
compare "$dir/$name.boxes" boxes.txt "message boxes"

# The checker: with NAME.check, the list of what it finds (the native runner's
# --check prints it; tivar.exe -c shows it in one box, a correct program's
# list is not compared there) and its exit code, 1 when it found anything.
if [[ -f $dir/$name.check ]]; then
    check_rc=0
    case $mode in
    win32)
        TIVAR_TEST_TIMEOUT=90 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer yes --log check.txt --timeout 60 \
            -- "Z:${tivar//\//\\}" "$name.v" -c </dev/null >>run.log 2>&1 || check_rc=$?
        if [[ -s $dir/$name.check ]]; then
            { echo "== ТИВАР-5"; cat "$dir/$name.check"; } >expected.check
            compare expected.check check.txt "checker's list"
        fi
        ;;
    native)
        timeout -k 10 60 "$interpreter" --check "$name.v" </dev/null >check.txt 2>>run.log || check_rc=$?
        compare "$dir/$name.check" check.txt "checker's list"
        ;;
    esac
    expected_check_rc=$([[ -s $dir/$name.check ]] && echo 1 || echo 0)
    [[ $check_rc == "$expected_check_rc" ]] || fail "the checker's exit code $check_rc, expected $expected_check_rc"
fi
# With NAME.lines, the native runner's «FILE:LINE: message» lines of the run.
if [[ $mode == native && -f $dir/$name.lines ]]; then
    grep -E '^[^ =]+:[0-9]+: ' run.log >lines.txt || true
    compare "$dir/$name.lines" lines.txt "FILE:LINE lines"
fi

if ((failed)); then
    if [[ -s run.log ]]; then
        echo "--- output of the run (last 40 lines):"
        tail -n 40 run.log
    fi
    echo "working folder kept: $work"
    exit 1
fi
cd / && rm -rf "$work"
