#!/usr/bin/env bash
# A print test: runs a sheet program with tivar.exe under Wine on the test
# printer (PostScript into the file the prefix's port names), the print
# dialog answered by printdrive.exe as the options say, then renders the
# printed file with Ghostscript and checks its pages by their pixels
# (check_print.py CHECK). The pages are kept as PNG images.
#   print-test.sh TIVAR.EXE PRINTDRIVE.EXE PROGRAM.v CHECK IMAGES_PREFIX [printdrive run options...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/print_session.sh"
tivar=$(readlink -f "$1") drive=$(readlink -f "$2") program=$(readlink -f "$3") check=$4 images=$5
shift 5
mkdir -p "$(dirname "$images")"
rm -f "$images"_page*.png
print_session print "$program" program.v
# Pictures a program may print: 12 × 10 blue and 100 × 10 green.
convert -size 12x10 xc:blue BMP3:picture.bmp
convert -size 100x10 xc:lime BMP3:wide.bmp

TIVAR_TEST_TIMEOUT=60 "$TIVAR_ROOT/scripts/wine-exec.sh" "$drive" run --log boxes.txt --timeout 40 "$@" \
    -- "Z:${tivar//\//\\}" program.v </dev/null >run.log 2>&1 || { echo "FAIL: the program ended badly"; cat run.log; }
failed=0
echo "--- dialogs and boxes:"
cat boxes.txt 2>/dev/null || true
echo "--- the program wrote:"
iconv -f CP1251 -t UTF-8 out.txt 2>/dev/null || { echo "FAIL: no out.txt"; failed=1; }
echo
[[ -f $spool ]] && cp "$spool" printed.ps
python3 "$here/check_print.py" "$check" printed.ps "$work" "$images" || failed=1
if [[ -n ${EXPECT_OUT:-} ]]; then
    [[ $(iconv -f CP1251 -t UTF-8 out.txt 2>/dev/null) == "$EXPECT_OUT" ]] || { echo "FAIL: out.txt should read: $EXPECT_OUT"; failed=1; }
fi
if [[ -n ${EXPECT_BOXES:-} ]]; then
    diff <(tr '|' '\n' <<<"$EXPECT_BOXES") boxes.txt || { echo "FAIL: the dialogs and boxes differ"; failed=1; }
fi
cd /
((failed)) && { echo "working folder kept: $work"; exit 1; }
rm -rf "$work"
