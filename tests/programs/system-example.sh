#!/usr/bin/env bash
# Test of a system example driven by real clicks and typing (xdotool): a
# note is typed and saved, a GUID is asked for, an address of a small HTTP
# server started here (127.0.0.1 only) is typed and opened, a shortcut is
# put on the desktop. Each action adds one line to the window's list
# (checked by the dark text pixels of lines 5-8, and line 9 stays empty);
# the note is then found in the registry with Wine's own "reg query", the
# request in the server's log with its path, the shortcut file on the
# desktop naming its target. The Russian example is started a second time
# and must show the saved note in its note box. The screenshot is kept.
#   system-example.sh TIVAR.EXE RUNBOX.EXE EXAMPLE.v SHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
tivar=$(readlink -f "$1") runbox=$(readlink -f "$2") example=$(readlink -f "$3") shot=$4
mkdir -p "$(dirname "$shot")"
case $example in
*_ru.v) lang=ru link=Блокнот.lnk ;;
*) lang=en link=Notepad.lnk ;;
esac
work=$(mktemp -d /tmp/tivar-system.XXXXXX)
cp "$example" "$work/example.v"
cd "$work"
tivar_display_start
tivar_wineserver_start
key="HKCU\\Software\\tivar_example\\$lang"
desktop=$WINEPREFIX/drive_c/users/$(id -un)/Desktop
tivar_wine reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
rm -f "$desktop/$link"

# The web server: one page, every request logged; it tells its port itself.
mkdir site
echo "<html><body>tivar</body></html>" >site/page.html
python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory="site")
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open("port.txt", "w").write(str(server.server_address[1]))
server.serve_forever()' </dev/null 2>server.log &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for ((i = 0; i < 50; i++)); do [[ -s port.txt ]] && break; sleep 0.1; done
port=$(<port.txt)

start() {  # start SECONDS: the example under runbox, in the background
    TIVAR_TEST_TIMEOUT=40 "$TIVAR_ROOT/scripts/wine-exec.sh" "$runbox" --answer no --log boxes.txt --timeout "$1" \
        -- "Z:${tivar//\//\\}" example.v </dev/null >>run.log 2>&1 &
    runner=$!
}
# The window stands at (60, 60): a point (x, y) of its inside is (x + 64,
# y + 83) on the screen. The list's lines are 12 pixels high from y = 211.
darkIn() { convert "$1" -crop "$2" -colorspace gray -threshold 50% -negate -format "%[fx:round(mean*w*h)]" info:; }
lineDark() { darkIn "$1" "416x12+84+$((211 + 12 * ($2 - 1)))"; }
noteDark() { darkIn "$1" 200x14+168+103; }

start 14
sleep 4
import -window root before.png
xdotool mousemove 274 110 click 1 && sleep 0.3 && xdotool type --delay 50 "Hello 42"
xdotool mousemove 451 110 click 1 && sleep 0.7     # save: line 5
xdotool mousemove 154 183 click 1 && sleep 0.5     # a GUID: line 6
xdotool mousemove 274 145 click 1 && sleep 0.3 && xdotool type --delay 30 "http://127.0.0.1:$port/page.html?from=$lang"
xdotool mousemove 451 145 click 1 && sleep 1.5     # the page: line 7
xdotool mousemove 314 183 click 1 && sleep 1.5     # the shortcut: line 8
import -window root "$shot"
wait "$runner" || true

failed=0
fail() { echo "FAIL: $*"; failed=1; }
echo "note box dark pixels at the start: $(noteDark before.png); screenshot $shot"
for n in 4 5 6 7 8 9; do
    d=$(lineDark "$shot" "$n")
    echo "line $n: $d dark pixels"
    if ((n == 9)); then ((d < 5)) || fail "line 9 is not empty"; else ((d > 20)) || fail "line $n is missing"; fi
done
((n = $(noteDark before.png), n < 5)) || fail "the note box was not empty at the first start"
if [[ $lang == ru ]]; then
    query=$(tivar_wine reg query "$key" </dev/null 2>&1) || true
    grep -aq 'REG_SZ.*Hello 42' <<<"$query" || fail "the note is not in the registry: $query"
else
    tivar_wine reg query "$key\\Hello 42" </dev/null >/dev/null 2>&1 || fail "no key $key\\Hello 42"
fi
grep -q "\"GET /page.html?from=$lang HTTP/1.1\" 200" server.log || fail "the server saw no request: $(cat server.log)"
if [[ -f $desktop/$link ]]; then
    names=$(strings -a "$desktop/$link")
    grep -qiF 'C:\windows\notepad.exe' <<<"$names" || fail "the shortcut does not name C:\windows\notepad.exe"
else
    fail "no shortcut $desktop/$link"
fi

if [[ $lang == ru ]]; then   # the note of the first run comes back
    start 6
    sleep 4
    import -window root again.png
    wait "$runner" || true
    d=$(noteDark again.png)
    echo "note box dark pixels at the second start: $d"
    ((d > 20)) || fail "the saved note is not shown at the second start"
fi
[[ ! -s boxes.txt ]] || { fail "unexpected boxes:"; cat boxes.txt; }
tivar_wine reg delete "HKCU\\Software\\tivar_example" /f </dev/null >/dev/null 2>&1 || true
rm -f "$desktop/$link"
cd /
((failed)) && { echo "working folder kept: $work"; cat "$work/run.log"; exit 1; }
rm -rf "$work"
