#!/usr/bin/env bash
# The native runner on a full disk (a 64 KiB file system of its own, mounted
# in a mount namespace of its own): a save and a write that do not fit are
# reported and give 0, the table keeps its old bytes and nothing made for
# the save is left. Skipped (77) where no file system can be mounted.
#   full_disk.sh TIVAR
set -euo pipefail
tivar=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-full.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
unshare -m mount -t tmpfs -o size=64k tmpfs "$work" 2>/dev/null || { echo "no file system can be mounted here: skipped"; exit 77; }
mkdir disk result
printf 'a\r\nx\r\n' >old.txt
export tivar here work
rc=0
unshare -m bash -c '
    set -e
    mount -t tmpfs -o size=64k tmpfs "$work/disk"
    cd "$work/disk"
    cp "$here/grow.v" "$work/old.txt" .
    cp old.txt t.txt
    head -c 40000 /dev/zero >filler   # the table saved would need more than the rest
    rc=0
    timeout 60 "$tivar" --answer=yes --boxes="$work/result/boxes.txt" grow.v >"$work/result/run.log" 2>&1 || rc=$?
    echo "$rc" >"$work/result/rc"
    cp -a . "$work/result/disk"
'
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd result
[[ $(cat rc) == 0 ]] || fail "exit code $(cat rc)"
cmp -s disk/t.txt ../old.txt || fail "the table file changed ($(stat -c %s disk/t.txt) bytes)"
got=$(iconv -f CP1251 -t UTF-8 disk/out.txt 2>/dev/null || true)
[[ $got == "таблица 0 строк 5001 запись 0" ]] || fail "out.txt: '$got'"
[[ $(grep -c 'Невозможно записать файл.' boxes.txt) == 2 ]] || fail "not two write reports"
grep -q 'Дополнительная информация:  t.txt' boxes.txt || fail "the save's report does not name t.txt"
grep -q 'Дополнительная информация:  big.txt' boxes.txt || fail "the write's report does not name big.txt"
ls -A disk | grep -q '\.new$' && fail "a file made for the save was left: $(ls -A disk)"
((failed)) && cat boxes.txt run.log
((failed)) || echo "a full disk: both failures reported, the table whole"
exit $failed
