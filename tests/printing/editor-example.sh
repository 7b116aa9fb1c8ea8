#!/usr/bin/env bash
# The program editor example (examples/editor_*.v) driven by real clicks and
# typing (xdotool) on tivar.exe under Wine: the sample text is shown with its
# syntax colours; "Сохранить" / "Save" writes it (CP1251, CR LF) to the file
# named in the file box; a file changed outside is loaded with "Открыть" /
# "Open"; a line typed into is saved again; "Печать" / "Print" and the
# preview's "Печать" print through the print dialog (answered by
# printdrive.exe), the preview's "Закрыть" ends it. Screenshots and the
# printed page are kept.
#   editor-example.sh TIVAR.EXE PRINTDRIVE.EXE EXAMPLE.v SAMPLE.txt TITLE FILE SHOTS_PREFIX
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/print_session.sh"
tivar=$(readlink -f "$1") drive=$(readlink -f "$2") example=$(readlink -f "$3") sample=$(readlink -f "$4")
title=$5 file=$6 shots=$7
mkdir -p "$(dirname "$shots")"
print_session editor "$example" example.v

TIVAR_TEST_TIMEOUT=90 "$TIVAR_ROOT/scripts/wine-exec.sh" "$drive" run --log boxes.txt --timeout 70 \
    -- "Z:${tivar//\//\\}" example.v </dev/null >run.log 2>&1 &
runner=$!
failed=0
fail() { echo "FAIL: $*"; failed=1; }
origin=
for ((i = 0; i < 60; i++)); do
    origin=$(wine_run window "$title") && break
    sleep 0.5
done
[[ -n $origin ]] || { fail "no editor window"; kill "$runner" 2>/dev/null; wait "$runner" || true; cat run.log; exit 1; }
read -r ox oy _ _ <<<"$origin"
sleep 1
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; sleep 0.8; }
# The sheet's inside: client (12, 47), 590 × 340 pixels; line n is 20 pixels tall.
sheet=590x340+$((ox + 12))+$((oy + 47))
# colour NAME R G B SHOT: pixels of that colour (within 40 per component) in the sheet.
colour() {
    convert "$5" -crop "$sheet" +repage -fx "abs(r-$2/255)<0.16&&abs(g-$3/255)<0.16&&abs(b-$4/255)<0.16" \
        -format "%[fx:round(mean*w*h)]" info:
}
# inked FIRST LAST SHOT: dark pixels in lines FIRST to LAST of the sheet's text column.
inked() {
    convert "$3" -crop "540x$((20 * ($2 - $1 + 1)))+$((ox + 52))+$((oy + 47 + 20 * ($1 - 1)))" +repage \
        -colorspace gray -threshold 60% -negate -format "%[fx:round(mean*w*h)]" info:
}
cp1251() { iconv -f UTF-8 -t CP1251 | sed 's/$/\r/'; }

import -window root "${shots}_start.png"
keywords=$(colour keywords 0 0 224 "${shots}_start.png") comments=$(colour comments 0 128 0 "${shots}_start.png")
builtins=$(colour builtins 255 128 0 "${shots}_start.png")
echo "syntax colours: $keywords keyword, $comments comment, $builtins built-in pixels"
((keywords > 100 && comments > 100 && builtins > 30)) || fail "the sample text should be shown with its syntax colours"

click 405 22   # "Сохранить"
cmp -s "$file" <(cp1251 <"$sample") || fail "«Сохранить» should write the sample text in CP1251 with CR LF (diff: $(diff <(iconv -f CP1251 -t UTF-8 "$file" 2>&1) "$sample" | head -5))"

printf '// 1\nДействие Начало().\nКонецДействия.\n' | cp1251 >"$file"   # changed by another program
click 310 22   # "Открыть"
import -window root "${shots}_opened.png"
short=$(inked 4 9 "${shots}_opened.png") top=$(inked 1 3 "${shots}_opened.png")
echo "after «Открыть»: $top dark pixels in lines 1-3, $short in lines 4-9"
((top > 50 && short == 0)) || fail "«Открыть» should show the three lines of the changed file and nothing below"

click 560 $((47 + 20 + 10))   # beyond the end of line 2: the caret goes to its end
xdotool type --delay 80 "x1"
sleep 0.5
click 405 22   # "Сохранить"
cmp -s "$file" <(printf '// 1\nДействие Начало().x1\nКонецДействия.\n' | cp1251) ||
    fail "the typed characters should be saved at the end of line 2 (file: $(iconv -f CP1251 -t UTF-8 "$file" | tr '\r\n' '|~'))"

click 595 22   # "Печать": the print dialog, answered
sleep 2
click 500 22   # "Просмотр"
preview=
for ((i = 0; i < 20; i++)); do
    preview=$(wine_run window "Предварительный просмотр") && break
    sleep 0.5
done
if [[ -z $preview ]]; then
    fail "«Просмотр» should open the preview"
else
    read -r px py pw _ <<<"$preview"
    sleep 1
    import -window root "${shots}_preview.png"
    label=$(wine_run text "Предварительный просмотр" 800 12)
    [[ $label == "Страница 1 из 1" ]] || fail "the preview of three lines should read «Страница 1 из 1», not «$label»"
    xdotool mousemove $((px + 36)) $((py + 15)) click 1   # the preview's "Печать"
    sleep 3
    xdotool mousemove $((px + pw - 70 + 32)) $((py + 15)) click 1   # "Закрыть"
    sleep 1
    wine_run window "Предварительный просмотр" >/dev/null && fail "«Закрыть» should end the preview"
fi
wine_run close "$title - $file" || wine_run close "$title — $file" || fail "the editor's window should still be there"
wait "$runner" || fail "the editor should end when its window closes (run.log: $(cat run.log))"

echo "--- dialogs and boxes:"
cat boxes.txt
[[ $(cat boxes.txt) == $'== print dialog, copies 1\n== print dialog, copies 1' ]] ||
    fail "«Печать» and the preview's «Печать» should each show the print dialog, and there should be no box"
[[ -f $spool ]] && cp "$spool" printed.ps
python3 "$here/check_print.py" editor printed.ps "$work" "${shots}_printed" || failed=1
cd /
((failed)) && { echo "working folder kept: $work"; exit 1; }
rm -rf "$work"
