#!/usr/bin/env bash
# Test of the native runner's --dump: each dump/NAME.v is listed action by
# action and compared with dump/NAME.txt, and nothing of it runs (the
# programs show a box when run: none may appear, and the exit code is 0).
# A program that cannot be read gives a report and exit code 1, and so does
# one whose preparation reports a fault (its listing is still printed).
#   dump-test.sh INTERPRETER
set -uo pipefail
interpreter=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d /tmp/tivar-dump.XXXXXX)
failed=0
for program in "$here"/dump/*.v; do
    name=$(basename "$program" .v)
    rc=0
    timeout -k 5 20 "$interpreter" --dump --boxes="$work/$name.boxes" "$program" </dev/null \
        >"$work/$name.txt" 2>"$work/$name.err" || rc=$?
    if ! diff -u "$here/dump/$name.txt" "$work/$name.txt"; then
        echo "FAIL: $name: the listing differs"; failed=1
    fi
    [[ -s $work/$name.boxes ]] && { echo "FAIL: $name: it ran (a box was shown)"; cat "$work/$name.boxes"; failed=1; }
    ((rc == 0)) || { echo "FAIL: $name: exit code $rc"; cat "$work/$name.err"; failed=1; }
done
rc=0
timeout -k 5 20 "$interpreter" --dump "$work/missing.v" </dev/null >"$work/missing.txt" 2>"$work/missing.err" || rc=$?
((rc == 1)) || { echo "FAIL: a missing program gave exit code $rc"; failed=1; }
[[ -s $work/missing.txt ]] && { echo "FAIL: a missing program was listed"; failed=1; }
grep -q 'Не удалось открыть файл' "$work/missing.err" || { echo "FAIL: no report for a missing program"; failed=1; }
# A fault found while preparing: reported, exit code 1, what was translated
# still listed.
cat >"$work/fault.v" <<'PROGRAM'
Действие Начало().
  б = "abc.
КонецДействия.
PROGRAM
rc=0
timeout -k 5 20 "$interpreter" --dump "$work/fault.v" </dev/null >"$work/fault.txt" 2>"$work/fault.err" || rc=$?
((rc == 1)) || { echo "FAIL: a program with a fault gave exit code $rc"; failed=1; }
grep -q '^== ТИВАР-5' "$work/fault.err" || { echo "FAIL: the fault was not reported"; failed=1; }
grep -q '^Начало ' "$work/fault.txt" || { echo "FAIL: the program with a fault was not listed"; failed=1; }
((failed)) && { echo "working folder kept: $work"; exit 1; }
rm -rf "$work"
echo "dump listings as expected"
