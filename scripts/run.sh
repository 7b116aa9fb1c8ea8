#!/usr/bin/env bash
# The main job: prepares the machine, builds tivar.exe and runs a program
# (default examples/drawing_ru.v) under Wine. With a display it runs there until
# the program ends. Without one it runs on a virtual display; after a few
# seconds (TIVAR_SHOT_DELAY, 5) a screenshot goes to build/screenshot.png and
# the run is ended.
#   run.sh [PROGRAM.v]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
program=$(readlink -f "${1:-$TIVAR_ROOT/examples/drawing_ru.v}")
[[ -f $program ]] || { echo "run: no program $program" >&2; exit 2; }
bash "$TIVAR_ROOT/scripts/build.sh" win32
if [[ -n ${DISPLAY:-} ]]; then
    exec "$TIVAR_ROOT/scripts/tivar" "$program"
fi

trap tivar_stop EXIT
tivar_display_start
tivar_wineserver_start
log=$TIVAR_ROOT/build/run.log
shot=$TIVAR_ROOT/build/screenshot.png
echo "run: $program on the virtual display $DISPLAY"
"$TIVAR_ROOT/scripts/tivar" "$program" >"$log" 2>&1 &
pid=$!
end=$((SECONDS + ${TIVAR_SHOT_DELAY:-5}))
while ((SECONDS < end)) && kill -0 $pid 2>/dev/null; do sleep 0.2; done
running=0
kill -0 $pid 2>/dev/null && running=1
import -window root -crop 1024x768+0+0 +repage "$shot"   # the Wine desktop
wineserver -k 2>/dev/null || true
rc=0
wait $pid || rc=$?
if [[ -s $log ]]; then
    echo "--- output of the run:"
    cat "$log"
fi
((running)) && echo "run: the program was ended after the screenshot" ||
    echo "run: the program ended (exit code $rc) before the screenshot"
echo "run: screenshot: $shot"
