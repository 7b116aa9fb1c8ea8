#!/usr/bin/env bash
# Three processes each add 1 to a counter 30 times, each time under the
# table's lock, retrying a lock that fails (counter.v): no update is lost,
# so the counter ends at 90.
#   lock_counter.sh native TIVAR
#   lock_counter.sh win32 TIVAR.EXE RUNBOX.EXE   (under Wine)
set -euo pipefail
mode=$1 tivar=$(readlink -f "$2") runbox=${3:+$(readlink -f "$3")}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-counter.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/counter.v" .
printf 'Счёт\r\n0\r\n' | iconv -f UTF-8 -t CP1251 >c.txt
pids=()
for n in 1 2 3; do
    case $mode in
    native) timeout 120 "$tivar" counter.v >"run$n.log" 2>&1 & ;;
    win32)
        TIVAR_TEST_TIMEOUT=150 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log "boxes$n.txt" \
            --timeout 120 -- "Z:${tivar//\//\\}" counter.v </dev/null >"run$n.log" 2>&1 &
        ;;
    esac
    pids+=($!)
done
sleep 1
echo go >go.txt
failed=0
for pid in "${pids[@]}"; do wait "$pid" || { echo "FAIL: a process ended with $?"; failed=1; }; done
got=$(sed -n 2p c.txt | tr -d '\r')
echo "counter: $got of 90"
[[ $got == 90 ]] || failed=1
ls -A | grep -Eq '\.(new|lck)$' && { echo "FAIL: files left beside the table: $(ls -A)"; failed=1; }
((failed)) && tail -n 20 run*.log
exit $failed
