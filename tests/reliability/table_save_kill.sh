#!/usr/bin/env bash
# A table saved in place and killed during its save: the file is always the
# whole old table or the whole new one. The native runner is killed at the
# save's write, its flush and its replace (strace injects SIGKILL there), and
# at random moments in a loop.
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
# Random moments over the whole run (its length measured first, in ms);
# those after saving.txt was written fell in the saves.
cp old.txt t.txt
start=${EPOCHREALTIME/./}
"$tivar" save.v
span=$(((${EPOCHREALTIME/./} - start) / 1000 + 1))
kills=0 during=0
for ((i = 0; i < 50; i++)); do
    cp old.txt t.txt
    rm -f saving.txt
    "$tivar" save.v &
    pid=$!
    at=$((RANDOM % span))
    sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then
        kills=$((kills + 1))
        [[ -s saving.txt ]] && during=$((during + 1))
    fi
    { wait "$pid"; } 2>/dev/null || true
    check "killed at a random moment, run $i"
done
echo "50 runs of $span ms, $kills killed before their end, $during of them while saving"
((during >= 10)) || { echo "FAIL: too few kills fell in the saves"; failed=1; }
((failed == 0)) && echo "the table was always whole"
echo
exit $failed
