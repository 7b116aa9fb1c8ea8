#!/usr/bin/env bash
# Screenshot test of an example program that opens a window with drawing
# and event actions: runs it with tivar.exe under Wine, clicks into its
# window, changes the colour with a key and clicks again, saves a screenshot
# and checks the pixels of what it draws (the red circle, the blue frame, the
# small red and green circles the clicks put down); space then clears the
# small circles. Then it clicks the window's close button twice: the first request is refused, the second
# closes the window and so ends the program.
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

TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 20 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60): these points are inside its drawing, off the big circle.
xdotool mousemove 300 330 click 1
sleep 0.5
xdotool key g
xdotool mousemove 400 330 click 1
sleep 1
import -window root "$shot"
xdotool key space
sleep 1
import -window root cleared.png
# The close button of the title bar, at the window's top right (480 wide).
xdotool mousemove 525 73 click 1
sleep 1.5
kill -0 "$runner" 2>/dev/null && open_after_first=yes || open_after_first=no
xdotool mousemove 525 73 click 1
rc=0
wait "$runner" || rc=$?

# Count the pixels of one colour in the screenshot.
count() { convert "$shot" -fill black +opaque "$1" -fill white -opaque "$1" -format "%[fx:round(mean*w*h)]" info:; }
pixel() { convert "${3:-$shot}" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
red=$(count '#C81E1E') blue=$(count '#1428B4') clicked=$(pixel 300 330) green=$(pixel 400 330)
cleared="$(pixel 300 330 cleared.png) $(pixel 400 330 cleared.png)"
echo "red pixels $red, blue pixels $blue, pixels at the clicks $clicked $green; screenshot $shot"
echo "pixels at the clicks after space: $cleared"
echo "open after the first close request: $open_after_first; exit code $rc"
failed=0
((red > 8000)) || { echo "FAIL: the red circle is missing"; failed=1; }
((blue > 1000)) || { echo "FAIL: the blue frame is missing"; failed=1; }
[[ $clicked == "#C81E1E" ]] || { echo "FAIL: the click did not draw a circle"; failed=1; }
[[ $green == "#1EA01E" ]] || { echo "FAIL: the key G did not make the next circle green"; failed=1; }
[[ $cleared == "#FFFFEB #FFFFEB" ]] || { echo "FAIL: space did not clear the small circles"; failed=1; }
[[ $open_after_first == yes ]] || { echo "FAIL: the first close request closed the window"; failed=1; }
((rc == 0)) || { echo "FAIL: the second close request did not end the program (exit code $rc)"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
