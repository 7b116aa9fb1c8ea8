#!/usr/bin/env bash
# Test of a form example driven by real mouse clicks and typing (xdotool):
# the form starts with one entry in its list; "Очистить" / "Clear" is
# clicked, a name is typed into the emptied text box and "Добавить" / "Add"
# is clicked, after which the list holds a second entry. Checked by the dark
# (text) pixels inside the list before and after; the screenshot is kept.
#   form-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-form.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 12 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60) with a menu bar and a toolbar above the
# controls: on the screen the list's inside is (82, 312)-(341, 420).
listDark() { convert "$1" -crop 259x108+82+312 -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:; }
import -window root before.png
xdotool mousemove 408 230 click 1    # "Очистить": the name box is emptied and takes the focus
sleep 0.5
xdotool type --delay 60 "Petr"
sleep 0.3
xdotool mousemove 408 191 click 1    # "Добавить": a second entry in the list
sleep 1
import -window root "$shot"
wait "$runner" || true

before=$(listDark before.png) after=$(listDark "$shot")
echo "dark pixels in the list: $before before, $after after; screenshot $shot"
failed=0
((before > 50)) || { echo "FAIL: the list's first entry is missing"; failed=1; }
((after > before + 50)) || { echo "FAIL: the clicks and the typing added no entry"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
