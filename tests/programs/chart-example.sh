#!/usr/bin/env bash
# Screenshot test of a chart example: runs it with tivar.exe under Wine next
# to its table file, keeps a screenshot, checks the half-transparent colours
# it draws (a bar over white, the grid seen through a bar) and the black
# text, closes its window with Alt+F4 (the program must end by itself, with
# exit code 0 and no boxes), then runs it again under a code page 1252
# locale: its drawing must come out the same pixel for pixel, so the
# Cyrillic texts do not depend on the system's code page.
#   chart-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-chart.XXXXXX)
cp "$example" "$work/example.v"
cp "$(dirname "$example")/chart_data.txt" "$work/"
cd "$work"
tivar_display_start
tivar_wineserver_start
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run LOCALE SHOT: runs the example, photographs it, closes it.
run() {
    local rc=0
    timeout -k 10 40 env LC_ALL="$1" wine "$runbox" --answer no --log "boxes-$1.txt" --timeout 20 \
        -- "Z:${tivar//\//\\}" example.v </dev/null >"run-$1.log" 2>&1 &
    local runner=$!
    sleep 4
    import -window root "$2"
    # The window stands at (60, 60): a click inside gives it the focus.
    xdotool mousemove 400 300 click 1
    sleep 0.3
    xdotool key alt+F4
    wait "$runner" || rc=$?
    ((rc == 0)) || fail "under $1 the example ended with exit code $rc (124: it was not closed)"
    [[ ! -s boxes-$1.txt ]] || { fail "unexpected boxes under $1:"; cat "boxes-$1.txt"; }
}

run "$TIVAR_LOCALE" "$shot"
# Pixels of one colour inside the window (it stands at (60, 60), 720 × 440).
count() {
    convert "$shot" -crop 720x440+60+60 -fill black +opaque "$1" -fill white -opaque "$1" \
        -format "%[fx:round(mean*w*h)]" info:
}
# Red of alpha 170 over white (the first bar), and over the grey (200, 200, 200) of the grid.
overWhite=$(count '#E76F6F') overGrid=$(count '#D55D5D') black=$(count '#000000')
echo "half-transparent red $overWhite pixels, grid through it $overGrid, black text $black; screenshot $shot"
((overWhite > 8000)) || fail "the half-transparent red bar is missing"
((overGrid > 300)) || fail "the grid does not show through the bars"
((black > 300)) || fail "the black texts are missing"

other=$work/other-locale.png
run en_US.UTF-8 "$other"
# The window's area, title bar included.
differ=$(compare -metric AE -crop 720x440+60+60 "$shot" "$other" null: 2>&1 || true)
[[ $differ == 0 ]] || fail "under code page 1252 the window differs in $differ pixels (see $other)"

cd /
((failed)) && { echo "working folder kept: $work"; tail -n 5 "$work"/run-*.log; exit 1; }
rm -rf "$work"
