#!/usr/bin/env bash
# A table saved in place and killed during its save: the file is always the
# whole old table or the whole new one. The native runner is killed at the
# save's write, its flush and its replace (strace injects SIGKILL there), and
# at random moments of its saves in a loop.
#   table_save_kill.sh TIVAR
set -euo pipefail
tivar=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-save-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/save.v" .
{ printf 'Имя\r\n'; for ((i = 1; i <= 40000; i++)); do printf 'строка старой таблицы номер %d\r\n' "$i"; done; } | iconv -f UTF-8 -t CP1251 >old.txt
cp old.txt t.txt
timeout 60 "$tivar" save.v
mv t.txt new.txt
cmp -s old.txt new.txt && { echo "FAIL: the save changed nothing"; exit 1; }

failed=0
# check WHEN: t.txt is the old or the new table, whole.
check() {
    if ! cmp -s t.txt old.txt && ! cmp -s t.txt new.txt; then
        echo "FAIL ($1): the table is damaged ($(stat -c %s t.txt) bytes; old $(stat -c %s old.txt), new $(stat -c %s new.txt))"
        failed=1
    fi
}
killed=()
for call in write fsync rename renameat renameat2 ftruncate; do
    cp old.txt t.txt
    rc=0
    timeout 60 strace -qq -f -o /dev/null -e trace="$call" -e inject="$call:signal=SIGKILL" "$tivar" save.v \
        2>/dev/null || rc=$?
    ((rc == 137)) && killed+=("$call")
    check "killed at $call (exit $rc)"
done
echo "killed at: ${killed[*]}"
[[ " ${killed[*]} " == *" write "* && " ${killed[*]} " == *" fsync "* && " ${killed[*]} " == *" rename"* ]] ||
    { echo "FAIL: the save was not killed at its write, flush and replace"; failed=1; }
# Random moments of the saves: from the moment saving.txt is written to the
# end of the run (its length measured first, in ms).
start() {
    rm -f saving.txt
    "$tivar" save.v &
    pid=$!
    for ((w = 0; w < 30000; w++)); do [[ -s saving.txt ]] && break; sleep 0.002; done
}
cp old.txt t.txt
start
begun=${EPOCHREALTIME/./}
wait "$pid" || true
span=$(((${EPOCHREALTIME/./} - begun) / 1000 + 1))
kills=0
for ((i = 0; i < 40; i++)); do
    cp old.txt t.txt
    start
    at=$((RANDOM % span))
    sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
    kill -9 "$pid" 2>/dev/null && kills=$((kills + 1)) || true
    { wait "$pid"; } 2>/dev/null || true
    check "killed at a random moment, run $i"
done
echo "40 runs killed at random moments of their saves ($span ms), $kills before their end"
((kills >= 10)) || { echo "FAIL: too few kills fell in the saves"; failed=1; }
((failed == 0)) && echo "the table was always whole"
echo
exit $failed
