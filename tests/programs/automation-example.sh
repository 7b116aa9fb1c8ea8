#!/usr/bin/env bash
# Test of an automation example driven by real typing and a click
# (xdotool): the example starts with three files listed from its notes
# folder; a note is typed into the text box and the save button clicked,
# after which the note's file holds the typed line (written and read back
# through the example's automation objects) and the list has a fourth entry.
# Checked by the file and the dark (text) pixels inside the list before and
# after; the screenshot is kept.
#   automation-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png NOTE-FILE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4 note=$5
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-auto.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 12 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60): on the screen the list's inside is
# (84, 172)-(494, 408) and the save button's middle (443, 139).
listDark() { convert "$1" -crop 410x236+84+172 -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:; }
import -window root before.png
xdotool type --delay 60 "Milk and eggs"
sleep 0.3
xdotool mousemove 443 139 click 1
sleep 1.5
import -window root "$shot"
wait "$runner" || true

before=$(listDark before.png) after=$(listDark "$shot")
echo "dark pixels in the list: $before before, $after after; screenshot $shot"
failed=0
((before > 150)) || { echo "FAIL: the notes folder's files are not listed"; failed=1; }
((after > before + 50)) || { echo "FAIL: the saved note is not listed"; failed=1; }
if [[ -f $note ]]; then
    [[ $(cat "$note") == $'Milk and eggs\r' ]] || { echo "FAIL: the note holds «$(cat -A "$note")»"; failed=1; }
else
    echo "FAIL: no note file $note"; ls -R; failed=1
fi
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
