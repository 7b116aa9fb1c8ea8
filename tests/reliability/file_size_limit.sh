#!/usr/bin/env bash
# The native runner under a file-size limit (64 KiB): a save and a write
# beyond it are reported and give 0, the table keeps its old bytes, and the
# process is not killed (SIGXFSZ).
#   file_size_limit.sh TIVAR
set -euo pipefail
tivar=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-fsize.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/grow.v" .
printf 'a\r\nx\r\n' >t.txt
cp t.txt old.txt
rc=0
(ulimit -f 64 && timeout 60 "$tivar" --answer=yes --boxes=boxes.txt grow.v) >run.log 2>&1 || rc=$?
failed=0
fail() { echo "FAIL: $*"; failed=1; }
((rc == 0)) || fail "exit code $rc (153 is SIGXFSZ)"
cmp -s t.txt old.txt || fail "the table file changed ($(stat -c %s t.txt) bytes)"
got=$(iconv -f CP1251 -t UTF-8 out.txt 2>/dev/null || true)
[[ $got == "таблица 0 строк 5001 запись 0" ]] || fail "out.txt: '$got'"
[[ $(grep -c 'Невозможно записать файл.' boxes.txt) == 2 ]] || fail "not two write reports"
grep -q 'Дополнительная информация:  t.txt' boxes.txt || fail "the save's report does not name t.txt"
grep -q 'Дополнительная информация:  big.txt' boxes.txt || fail "the write's report does not name big.txt"
ls -A | grep -q '\.new$' && fail "a file made for the save was left: $(ls -A)"
((failed)) && cat boxes.txt run.log
exit $failed
