#!/usr/bin/env bash
# Test of a report example: runs it with tivar.exe under Wine next to its
# data table, keeps a screenshot, then closes its window with Alt+F4; the
# program must end by itself, with exit code 0 and no boxes (a data file it
# could not read, or a template it could not fill, shows one). Where
# tivar.exe draws sheets (sheet/sheet_view_win32.cpp is part of the build)
# the report is checked on the screen too: the grey heading, the texts, and
# Enter on the current item cell (row 3, the first item) runs the cell's
# formula, whose box names the item and its amount.
#   report-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
name=$(basename "$example" .v)
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-report.XXXXXX)
cp "$example" "$work/example.v"
cp "$(dirname "$example")"/report_data*.txt "$work/"
cd "$work"
tivar_display_start
tivar_wineserver_start
failed=0
fail() { echo "FAIL: $*"; failed=1; }
drawn=0
[[ -f $TIVAR_ROOT/sheet/sheet_view_win32.cpp ]] && drawn=1
case $name in
*_en) item="Office paper A4" ;;
*) item="Бумага офисная А4" ;;
esac

rc=0
TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 25 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
import -window root "$shot"
if ((drawn)); then
    # The report has the keyboard focus on its first item: Enter runs its
    # formula; the box it shows is answered by runbox.
    xdotool key Return
    sleep 1.5
    cp boxes.txt formula-box.txt 2>/dev/null || : >formula-box.txt
    : >boxes.txt
fi
# The window stands at (60, 60), 560 × 400: a click on its caption gives it the focus.
xdotool mousemove 200 70 click 1
sleep 0.3
xdotool key alt+F4
wait "$runner" || rc=$?
((rc == 0)) || fail "the example ended with exit code $rc (124: it was not closed)"
[[ ! -s boxes.txt ]] || { fail "unexpected boxes:"; cat boxes.txt; }

if ((drawn)); then
    # Pixels of the heading's grey, and dark pixels (texts, frames), inside the
    # report: the sheet stands at (10, 10) of the window's client area.
    report="480x300+75+95"
    grey=$(convert "$shot" -crop $report -fill black +opaque '#DCDCDC' -fill white -opaque '#DCDCDC' \
        -format "%[fx:round(mean*w*h)]" info:)
    dark=$(convert "$shot" -crop $report -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:)
    echo "heading grey $grey pixels, dark $dark; screenshot $shot"
    ((grey > 3000)) || fail "the grey heading of the report is missing"
    ((dark > 6000)) || fail "the texts and frames of the report are missing"
    grep -q "== $item" formula-box.txt && grep -q '11020.00' formula-box.txt ||
        { fail "Enter on the first item did not tell its amount; boxes:"; cat formula-box.txt; }
else
    echo "this tivar.exe draws no sheets: the screen is not checked; screenshot $shot"
fi
cd /
((failed)) && { echo "working folder kept: $work"; tail -n 5 "$work/run.log"; exit 1; }
rm -rf "$work"
