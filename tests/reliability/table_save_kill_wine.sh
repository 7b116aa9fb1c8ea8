#!/usr/bin/env bash
# tivar.exe under Wine, killed at random moments while it saves a table in
# place (from the moment its saves begin to their end): the file is always the whole old table or the whole new one, and
# the next run saves it again (no lock is left behind).
#   table_save_kill_wine.sh TIVAR.EXE
set -euo pipefail
tivar=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/env.sh"
tivar_prefix_ready || bash "$TIVAR_ROOT/scripts/setup.sh" >&2
tivar_display_start
tivar_wineserver_start
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-save-kill-wine.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/save.v" .
{ printf 'Имя\r\n'; for ((i = 1; i <= 150000; i++)); do printf 'строка старой таблицы номер %d\r\n' "$i"; done; } | iconv -f UTF-8 -t CP1251 >old.txt
exe="Z:${tivar//\//\\}"
run() { timeout -k 5 60 env LC_ALL="$TIVAR_LOCALE" wine "$exe" save.v </dev/null >>run.log 2>&1; }
# start: runs the program in the background (pid in $pid) and waits until its saves begin.
start() {
    rm -f saving.txt
    env LC_ALL="$TIVAR_LOCALE" wine "$exe" save.v </dev/null >>run.log 2>&1 &
    pid=$!
    for ((w = 0; w < 3000; w++)); do [[ -s saving.txt ]] && break; sleep 0.01; done
}
# The length of the saves (from saving.txt to the end of the run), in ms.
cp old.txt t.txt
start
begun=${EPOCHREALTIME/./}
wait "$pid" || true
span=$(((${EPOCHREALTIME/./} - begun) / 1000 + 1))
mv t.txt new.txt
cmp -s old.txt new.txt && { echo "FAIL: the save changed nothing"; exit 1; }
failed=0 kills=0
for ((i = 0; i < 16; i++)); do
    cp old.txt t.txt
    start
    at=$((RANDOM % span))
    sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
    kill -9 "$pid" 2>/dev/null && kills=$((kills + 1)) || true
    { wait "$pid"; } 2>/dev/null || true
    if ! cmp -s t.txt old.txt && ! cmp -s t.txt new.txt; then
        echo "FAIL (run $i): the table is damaged ($(stat -c %s t.txt) bytes)"
        failed=1
    fi
done
# Whatever was killed, the table saves again.
cp old.txt t.txt
run
cmp -s t.txt new.txt || { echo "FAIL: a save after the killed ones did not go through"; failed=1; }
echo "16 runs killed at random moments of their saves ($span ms), $kills before their end"
((kills >= 4)) || { echo "FAIL: too few kills fell in the saves"; failed=1; }
exit $failed
