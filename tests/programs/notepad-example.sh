#!/usr/bin/env bash
# Test of a notepad example driven by real keys and clicks (xdotool): a word
# is typed and selected; a right press on the window's free place shows the
# context menu, whose second item (Copy) is chosen with the keys; the menu
# must then be gone, not shown again by the same press. The end of the text,
# another right press, the third item (Paste): the text is the word twice,
# so the command went to the context menu, not to the main menu's second
# item (New, which wipes the text). File - Save writes the text to the
# example's file, checked here; File - Exit ends the program.
#   notepad-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-notepad.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
saved=$(grep -oP '(Заметка|Note):(Сохранить|Save)\("\K[^"]+' example.v)
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=60 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 30 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60) with a menu bar: the free place right of the
# text box is around (450, 250); the context menu opens there, its items
# below and right of that point. "File" is at (77, 93), its "Save" at
# (100, 131) and "Exit" at (95, 157).
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.2; done; }
xdotool type --delay 60 "hello"
keys shift+Home
xdotool mousemove 450 250 click 3
sleep 1
import -window root menu.png
keys Down Down Return                # Copy
sleep 1
import -window root chosen.png
keys End
xdotool mousemove 450 250 click 3
sleep 1
keys Down Down Down Return           # Paste
sleep 1
import -window root "$shot"
xdotool mousemove 77 93 click 1
sleep 0.5
xdotool mousemove 100 131 click 1    # Save
sleep 1
xdotool mousemove 77 93 click 1
sleep 0.5
xdotool mousemove 95 157 click 1     # Exit
rc=0
wait "$runner" || rc=$?

open=$(pixel menu.png 500 280) after=$(pixel chosen.png 500 280)
text=$( [[ -f $saved ]] && cat "$saved" || echo "(no file $saved)")
echo "inside the context menu: $open while shown, $after after the choice; saved text: $text; exit code $rc"
failed=0
[[ $open != "#FFFFEB" ]] || { echo "FAIL: the right press showed no context menu"; failed=1; }
[[ $after == "#FFFFEB" ]] || { echo "FAIL: the context menu is shown again after the choice"; failed=1; }
[[ $text == hellohello ]] || { echo "FAIL: Copy and Paste of the context menu did not give the word twice"; failed=1; }
((rc == 0)) || { echo "FAIL: File - Exit did not end the program (exit code $rc)"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
