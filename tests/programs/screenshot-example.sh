#!/usr/bin/env bash
# Screenshot test of an example program that opens a window with drawing
# and event actions: runs it with tivar.exe under Wine, clicks into its
# window, saves a screenshot and checks the pixels of what it draws (the red
# circle, the blue frame, the small circle the click put down). The example
# keeps running until runbox ends it after a few seconds.
#   screenshot-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-shot.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 8 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60): this point is inside its drawing, off the big circle.
xdotool mousemove 300 330 click 1
sleep 1
import -window root "$shot"
wait "$runner" || true

# Count the pixels of one colour in the screenshot.
count() { convert "$shot" -fill black +opaque "$1" -fill white -opaque "$1" -format "%[fx:round(mean*w*h)]" info:; }
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
red=$(count '#C81E1E') blue=$(count '#1428B4') clicked=$(pixel 300 330)
echo "red pixels $red, blue pixels $blue, pixel at the click $clicked; screenshot $shot"
failed=0
((red > 8000)) || { echo "FAIL: the red circle is missing"; failed=1; }
((blue > 1000)) || { echo "FAIL: the blue frame is missing"; failed=1; }
[[ $clicked == "#C81E1E" ]] || { echo "FAIL: the click did not draw a circle"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
