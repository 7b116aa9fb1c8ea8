#!/usr/bin/env bash
# Test of the first example, examples/hello.v: it shows one message box with
# the greeting, the sum 1 + ... + 10 and today's date with its weekday, and
# ends by itself. Run by tivar.exe under Wine (its box answered by runbox)
# and by the native runner.
#   hello-example.sh win32|native INTERPRETER RUNBOX-OR-EMPTY EXAMPLE.v
set -euo pipefail
mode=$1 interpreter=$(readlink -f "$2") runbox=$3 example=$4
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
work=$(mktemp -d /tmp/tivar-hello.XXXXXX)
cp "$example" "$work/hello.v"
cd "$work"
rc=0
if [[ $mode == win32 ]]; then
    TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$(readlink -f "$runbox")" --answer yes --log boxes.txt \
        --timeout 20 -- "Z:${interpreter//\//\\}" hello.v </dev/null >run.log 2>&1 || rc=$?
else
    timeout -k 5 20 "$interpreter" --boxes=boxes.txt hello.v </dev/null >run.log 2>&1 || rc=$?
fi
# The box log is UTF-8 from both runners.
today=$(date +%d.%m.%Y)
failed=0
grep -q '^== ТИВАР-5' boxes.txt || { echo "FAIL: no box titled ТИВАР-5"; failed=1; }
grep -q '^Привет, мир!' boxes.txt || { echo "FAIL: no greeting"; failed=1; }
grep -q '^1 + 2 + ... + 10 = 55$' boxes.txt || { echo "FAIL: the sum is not 55"; failed=1; }
grep -qE "^Сегодня $today, (понедельник|вторник|среда|четверг|пятница|суббота|воскресенье)\.$" boxes.txt ||
    { echo "FAIL: no line with today's date $today and its weekday"; failed=1; }
((rc == 0)) || { echo "FAIL: exit code $rc"; failed=1; }
cat boxes.txt
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
