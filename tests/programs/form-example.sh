#!/usr/bin/env bash
# Test of a form example driven by real mouse clicks and keys (xdotool), its
# main paths one after the other, each checked by the dark (text) pixels
# inside the list or by the check box:
#   1. the form starts with one entry in its list; "Очистить" / "Clear" is
#      clicked, a name typed into the emptied text box and "Добавить" /
#      "Add" clicked: a second entry;
#   2. "Очистить" again (the news check box is cleared too), Tab twice to
#      the check box, space ticks it, Shift+Tab twice back to the name box,
#      a name typed and Enter pressed: the default button adds a third entry
#      and the check box is ticked again;
#   3. File - Open..., a file name typed into the file dialog and Enter: the
#      file's name is a fourth entry;
#   4. the toolbar's "Добавить" / "Add" button: a fifth entry;
#   5. File - Exit closes the window, which ends the program.
# The screenshot after step 4 is kept.
#   form-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-form.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
echo "a file to open" >notes.txt
# The file dialog is answered by this test, not by runbox: its title is the
# one the example gives it.
dialogTitle=$(grep -oP '(Dialog1:Caption|Диалог1:Заголовок)\("\K[^"]+' example.v)
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=60 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 30 \
    --leave "$dialogTitle" -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60) with a menu bar and a toolbar above the
# controls: on the screen the list's inside is (82, 312)-(341, 420), the
# news check box's square (80, 256)-(90, 266), the menu "File" at (77, 93)
# with its items "Open..." at (100, 114) and "Exit" at (92, 140), the
# toolbar's first button at (92, 116).
listDark() { convert "$1" -crop 259x108+82+312 -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:; }
boxDark() { convert "$1" -crop 11x11+80+256 -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:; }
clearButton() { xdotool mousemove 408 230 click 1; sleep 0.5; }
import -window root before.png
clearButton                          # the name box is emptied and takes the focus
xdotool type --delay 60 "Petr"
sleep 0.3
xdotool mousemove 408 191 click 1    # "Добавить": a second entry in the list
sleep 1
import -window root added.png
clearButton
import -window root cleared.png
for key in Tab Tab space shift+Tab shift+Tab; do xdotool key "$key"; sleep 0.2; done
xdotool type --delay 60 "Anna"
xdotool key Return
sleep 1
import -window root entered.png
xdotool mousemove 77 93 click 1
sleep 0.5
xdotool mousemove 100 114 click 1
sleep 1.5
xdotool type --delay 50 "notes.txt"
xdotool key Return
sleep 1
import -window root opened.png
xdotool mousemove 92 116 click 1
sleep 1
import -window root "$shot"
# The toolbar button's tooltip stands over the menu bar: the pointer leaves
# the bar first, so that the tooltip goes and the click reaches the menu.
xdotool mousemove 300 400
sleep 0.5
xdotool mousemove 77 93 click 1
sleep 1
xdotool mousemove 92 140 click 1
rc=0
wait "$runner" || rc=$?

before=$(listDark before.png) added=$(listDark added.png) entered=$(listDark entered.png) opened=$(listDark opened.png)
barAdded=$(listDark "$shot")
cleared=$(boxDark cleared.png) ticked=$(boxDark entered.png)
echo "dark pixels in the list: $before at start, $added after Add, $entered after Enter, $opened after Open," \
    "$barAdded after the toolbar's Add"
echo "dark pixels in the check box: $cleared cleared, $ticked after Tab and space; exit code $rc"
failed=0
((before > 50)) || { echo "FAIL: the list's first entry is missing"; failed=1; }
((added > before + 50)) || { echo "FAIL: the clicks and the typing added no entry"; failed=1; }
((ticked > cleared + 5)) || { echo "FAIL: Tab did not reach the check box"; failed=1; }
((entered > added + 50)) || { echo "FAIL: Enter did not press the default button"; failed=1; }
((opened > entered + 30)) || { echo "FAIL: File - Open... added no entry"; failed=1; }
((barAdded > opened + 50)) || { echo "FAIL: the toolbar's Add button added no entry"; failed=1; }
((rc == 0)) || { echo "FAIL: File - Exit did not end the program (exit code $rc)"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
