#!/usr/bin/env bash
# The print preview driven by real clicks (xdotool) on tivar.exe under Wine:
# a sheet of three pages' height is previewed; "Следующая" shows page 2 of 3,
# "+" three times shows 106 in the zoom edit and "-" then 104, a zoom of 2
# typed in and "Обновить" show the whole sheet small on one page, 150 make
# four pages, "Следующая" and "Предыдущая" go there and back,
# "альбомная" turns the page from portrait to landscape, "черно-белая
# печать" and "Печать" print it in landscape and black and white (the print
# dialog answered by printdrive.exe, the pages checked with Ghostscript),
# "Закрыть" ends the preview and leaves the zoom 150 with the sheet. Opened
# again, the preview starts at page 1 with that zoom, and the window's close
# request ends it too. Screenshots and page images are kept.
#   preview-test.sh TIVAR.EXE PRINTDRIVE.EXE PROGRAM.v SHOTS_PREFIX
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/print_session.sh"
tivar=$(readlink -f "$1") drive=$(readlink -f "$2") program=$(readlink -f "$3") shots=$4
mkdir -p "$(dirname "$shots")"
print_session preview "$program" program.v

TIVAR_TEST_TIMEOUT=90 "$TIVAR_ROOT/scripts/wine-exec.sh" "$drive" run --log boxes.txt --timeout 70 \
    -- "Z:${tivar//\//\\}" program.v </dev/null >run.log 2>&1 &
runner=$!
failed=0
fail() { echo "FAIL: $*"; failed=1; }
title="Предварительный просмотр"
origin=
for ((i = 0; i < 60; i++)); do
    origin=$(wine_run window "$title") && break
    sleep 0.5
done
[[ -n $origin ]] || { fail "no preview window"; kill "$runner" 2>/dev/null; wait "$runner" || true; cat run.log; exit 1; }
read -r ox oy cw ch <<<"$origin"
echo "preview client area at $ox,$oy, $cw x $ch"
sleep 1
# click X Y: a real click at a point of the preview's client area.
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; sleep 0.7; }
text() { wine_run text "$title" "$1" "$2"; }
shape() { import -window root "$1"; python3 "$here/page_shape.py" "$1" $((ox + cw / 2)) $((oy + 52)); }
# red SHOT: reddish pixels on the screen (the sheet's column 2, blurred when small).
red() { convert "$1" -fx "r>0.6&&g<0.35&&b<0.35" -format "%[fx:round(mean*w*h)]" info:; }

label=$(text 800 12)
[[ $label == "Страница 1 из 3" ]] || fail "at first the label should read «Страница 1 из 3», not «$label»"
read -r pw ph <<<"$(shape "${shots}_portrait.png")"
click 220 15   # "Следующая"
label=$(text 800 12)
[[ $label == "Страница 2 из 3" ]] || fail "after «Следующая» the label should read «Страница 2 из 3», not «$label»"
for k in 1 2 3; do click 402 15; done   # "+"
zoom=$(text 356 16)
[[ $zoom == 106 ]] || fail "«+» three times from 100 should show 106, not «$zoom»"
click 428 15   # "-"
zoom=$(text 356 16)
[[ $zoom == 104 ]] || fail "«-» from 106 should show 104, not «$zoom»"
# zoom TEXT: types a zoom into the zoom edit and clicks "Обновить".
zoom_to() {
    click 356 16
    xdotool key End BackSpace BackSpace BackSpace BackSpace type "$1"
    sleep 0.3
    click 482 15
}
zoom_to 2
import -window root "${shots}_small.png"
label=$(text 800 12) small=$(red "${shots}_small.png")
echo "at 2 %: «$label», $small red pixels"
[[ $label == "Страница 1 из 1" ]] || fail "at 2 % the sheet takes one page: not «$label»"
((small > 10)) || fail "at 2 % the page should still show the sheet"
zoom_to 150
label=$(text 800 12)
[[ $label == "Страница 1 из 4" ]] || fail "at 150 % the sheet takes four pages: not «$label»"
click 220 15   # "Следующая"
click 120 15   # "Предыдущая"
label=$(text 800 12)
[[ $label == "Страница 1 из 4" ]] || fail "«Предыдущая» should go back to «Страница 1 из 4», not «$label»"
click 540 15   # "альбомная"
read -r lw lh <<<"$(shape "${shots}_landscape.png")"
echo "page $pw x $ph in portrait, $lw x $lh in landscape"
((pw > 100 && ph > pw * 13 / 10)) || fail "the portrait page should be about 0.7 times as wide as tall"
((lh > 100 && lw > lh * 13 / 10)) || fail "«альбомная» should make the page about 1.4 times as wide as tall"
check=$(text 540 15)
[[ $check == "альбомная"$'\t'checked ]] || fail "«альбомная» should be checked, reads «$check»"
click 640 15   # "черно-белая печать"
click 36 15    # "Печать": the dialog is answered, the sheet printed
sleep 3
click $((cw - 70 + 32)) 15   # "Закрыть", at the right edge
import -window root "${shots}_closed.png"
wine_run window "$title" >/dev/null && fail "«Закрыть» should end the preview"
report=$(wine_run window "Отчёт") || fail "the program's window should still be there"
read -r rx ry _ _ <<<"$report"
xdotool mousemove $((rx + 50)) $((ry + 252)) click 1   # the program's "Просмотр": the preview again
for ((i = 0; i < 20; i++)); do
    wine_run window "$title" >/dev/null && break
    sleep 0.5
done
label=$(text 800 12) zoom=$(text 356 16)
[[ $label == "Страница 1 из "* && $zoom == 150 ]] ||
    fail "opened again, the preview should show page 1 at the zoom left (150), not «$label» at «$zoom»"
import -window root "${shots}_again.png"
reds=$(red "${shots}_portrait.png") mono=$(red "${shots}_again.png")
echo "red pixels: $reds in colour, $mono in black and white"
((reds > 1000 && mono == 0)) || fail "«черно-белая печать» should show the red backgrounds white"
wine_run close "$title" || fail "the preview opened again should take a close request"
sleep 1
wine_run window "$title" >/dev/null && fail "the close request should end the preview"
wine_run close "Отчёт" || fail "the program's window should still be there"
wait "$runner" || fail "the program should end when its window closes (run.log: $(cat run.log))"

echo "--- dialogs and boxes:"
cat boxes.txt
[[ $(cat boxes.txt) == "== print dialog, copies 1" ]] || fail "«Печать» should show the print dialog and no box"
written=$(iconv -f CP1251 -t UTF-8 out.txt 2>/dev/null || true)
[[ $written == "масштаб 150" ]] || fail "«Закрыть» should leave the zoom 150 (out.txt: $written)"
[[ -f $spool ]] && cp "$spool" printed.ps
python3 "$here/check_print.py" preview printed.ps "$work" "${shots}_printed" || failed=1
cd /
((failed)) && { echo "working folder kept: $work"; exit 1; }
rm -rf "$work"
