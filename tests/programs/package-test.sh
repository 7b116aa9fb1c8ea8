#!/usr/bin/env bash
# The Windows package as a user gets it: builds the archive from build/win32,
# unpacks it into a fresh folder, checks what it holds (the guide's HTML pages
# too), and runs the amounts examples (both languages) from the unpacked
# folder with tivar.exe under Wine.
#   package-test.sh RUNBOX TIVAR.EXE
set -euo pipefail
runbox=$(readlink -f "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
zip=$(TIVAR_EXE=$2 bash "$root/scripts/package.sh" --no-build)
work=$(mktemp -d "${TMPDIR:-/tmp}/tivar-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 -m zipfile -e "$zip" "$work"
top=$(echo "$work"/tivar-*-win32)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for f in tivar.exe README.md examples/amounts_ru.v examples/form_ru.v examples/chart_data.txt \
    editor/tivar.tmLanguage.json editor/tivar-notepad++.xml \
    docs/index.html docs/ru/guide.html docs/en/guide.html docs/search-index.js docs/search.js; do
    [[ -s $top/$f ]] || fail "the package has no $f"
done
version=$(sed -n 's/^#define TIVAR_VERSION_TEXT "\(.*\)"$/\1/p' "$root/resources/version.h")
[[ $(basename "$zip") == "tivar-$version-win32.zip" ]] || fail "the archive is named $(basename "$zip")"
python3 - "$top/tivar.exe" "$version" <<'PY' || fail "tivar.exe has no version resource with $version"
import sys
exe = open(sys.argv[1], "rb").read()
sys.exit(0 if b"V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O" in exe and sys.argv[2].encode("utf-16-le") in exe else 1)
PY

# run NAME EXPECTED: runs examples/NAME.v in the unpacked folder; amounts.txt
# must hold EXPECTED (UTF-8 here, CP1251 in the file) and no box may show.
run() {
    rm -f "$top/examples/amounts.txt" "$work/boxes.txt"
    (cd "$top/examples" && "$root/scripts/wine-exec.sh" "$runbox" --answer no --log "$work/boxes.txt" \
        --timeout 60 -- "Z:${top//\//\\}\\tivar.exe" "$1.v" </dev/null >"$work/run.log" 2>&1) ||
        fail "$1.v ended with $? ($(tail -3 "$work/run.log"))"
    [[ ! -s $work/boxes.txt ]] || fail "$1.v showed boxes: $(cat "$work/boxes.txt")"
    local got
    got=$(iconv -f CP1251 -t UTF-8 "$top/examples/amounts.txt" 2>/dev/null | tr -d '\r') || true
    [[ $got == *"$2"* ]] || fail "$1.v wrote «$got», expected it to hold «$2»"
}
# Started with no program in a folder without start.v, it says how to run one.
mkdir -p "$work/empty"
(cd "$work/empty" && "$root/scripts/wine-exec.sh" "$runbox" --answer no --log "$work/boxes.txt" \
    --timeout 60 -- "Z:${top//\//\\}\\tivar.exe" </dev/null >"$work/run.log" 2>&1) || true
grep -q "tivar.exe ПРОГРАММА.v" <(iconv -f CP1251 -t UTF-8 "$work/boxes.txt" 2>/dev/null || cat "$work/boxes.txt") ||
    fail "started without a program, it said: $(cat "$work/boxes.txt" 2>/dev/null)"

run amounts_ru "Итого: 13600.40 (Тринадцать тысяч шестьсот рублей 40 копеек)"
run amounts_en "total 13600.40 (Тринадцать тысяч шестьсот рублей 40 копеек)"
exit $failed
