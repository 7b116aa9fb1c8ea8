#!/usr/bin/env bash
# Test of the prices example driven by real clicks and keys (xdotool): a
# price is edited and kept with Enter, edited and cancelled with Esc, edited
# and kept by a click on another cell; a quantity is opened by a double click
# and kept with Tab; an arrow from the title merged over three columns lands
# after it. The example's journal of sheet events (journal.txt) must read as
# expected, totals included. In the notes below (text mode) a line is added
# with Enter, Tab, typing and Backspace, then selected with Shift+Home and
# typed over; the saved notes (notes.txt) and the keyword's colour on the
# screen are checked. The screenshot is kept.
#   sheet-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d /tmp/tivar-sheet.XXXXXX)
cp "$example" "$work/example.v"
cp "$(dirname "$example")/prices.sht" "$work/"
cd "$work"
tivar_display_start
tivar_wineserver_start

TIVAR_TEST_TIMEOUT=50 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout 22 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
sleep 4
# The window stands at (60, 60); the prices' grid starts on the screen at
# (77, 96): columns 140, 85, 85, 85 wide, row 1 24 high, the others 20. The
# notes' grid starts at (77, 276), its text column at x = 137.
cellX() { echo $((77 + ${2:-0} + $(( $1 == 1 ? 70 : 140 + ($1 - 2) * 85 + 42 )))); }
cellY() { echo $((96 + $(( $1 == 1 ? 12 : 24 + ($1 - 2) * 20 + 10 )))); }
at() { xdotool mousemove "$(cellX "$2")" "$(cellY "$1")"; }
pause() { sleep 0.4; }
at 3 2; xdotool click 1; pause
xdotool key Return; pause; xdotool type --delay 80 250; xdotool key Return; pause
xdotool key Return; pause; xdotool type --delay 80 999; xdotool key Escape; pause
xdotool key Return; pause; xdotool type --delay 80 300; pause
at 4 3; xdotool click 1; pause
at 5 3; xdotool click --repeat 2 --delay 60 1; pause; xdotool type --delay 80 6; xdotool key Tab; pause
at 1 1; xdotool click 1; pause; xdotool key Right; pause
xdotool mousemove 237 285 click 1; pause
xdotool key End Return Tab; xdotool type --delay 80 "if x"; xdotool key BackSpace BackSpace; pause
xdotool key shift+Home; xdotool type --delay 80 while; sleep 1
import -window root "$shot"
wait "$runner" || true

case $example in
*_ru.v) expected="щелк 3,2
открытие 3,2
закрытие 1: 3,2 = 250, итог 1830
открытие 3,2
отмена: 3,2 = 250
открытие 3,2
закрытие 0: 3,2 = 300, итог 2080
щелк 4,3
щелк 5,3
открытие 5,3
закрытие 1: 5,3 = 6, итог 2190
щелк 1,1
выбор 1,4"
    notes="// заметки
while" ;;
*) expected="click 3,2
open 3,2
close 1: 3,2 = 250, total 1830
open 3,2
cancel: 3,2 = 250
open 3,2
close 0: 3,2 = 300, total 2080
click 4,3
click 5,3
open 5,3
close 1: 5,3 = 6, total 2190
click 1,1
select 1,4"
    notes="// notes
while" ;;
esac
readText() { [[ -f $1 ]] && iconv -f cp1251 -t utf-8 "$1" | tr -d '\r'; }
# Pixels of one colour inside the notes.
notesCount() {
    convert "$shot" -crop 420x170+77+276 -fill black +opaque "$1" -fill white -opaque "$1" \
        -format "%[fx:round(mean*w*h)]" info:
}
failed=0
journal=$(readText journal.txt || true)
[[ $journal == "$expected" ]] || {
    echo "FAIL: the journal of sheet events differs:"
    diff <(echo "$expected") <(echo "$journal") || true
    failed=1
}
saved=$(readText notes.txt || true)
[[ $saved == "$notes" ]] || { echo "FAIL: the saved notes are [$saved], not [$notes]"; failed=1; }
keyword=$(notesCount "rgb(0,0,224)") comment=$(notesCount "rgb(0,128,0)")
echo "notes: $keyword keyword pixels, $comment comment pixels; screenshot $shot"
((keyword > 20)) || { echo "FAIL: the typed keyword is not in its colour"; failed=1; }
((comment > 20)) || { echo "FAIL: the comment is not in its colour"; failed=1; }
[[ ! -s boxes.txt ]] || { echo "FAIL: unexpected boxes:"; cat boxes.txt; failed=1; }
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
