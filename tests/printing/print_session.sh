# shellcheck shell=bash
# Sourced by the printing tests: the set-up they share. After
#   print_session NAME SOURCE.v COPY.v
# the shell is in a new working folder (/tmp/tivar-NAME.XXXXXX, the program
# copied into it as COPY.v), the virtual display and the wineserver are up,
# the test printer is set up with its spool file $spool emptied, and
# wine_run ARGS... runs printdrive.exe (in $drive) with its CR LF line ends
# taken off.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"

wine_run() { TIVAR_TEST_TIMEOUT=20 "$TIVAR_ROOT/scripts/wine-exec.sh" "$drive" "$@" </dev/null 2>>drive.log | tr -d '\r'; }

print_session() {
    work=$(mktemp -d "/tmp/tivar-$1.XXXXXX")
    cp "$2" "$work/$3"
    cd "$work"
    tivar_display_start
    tivar_wineserver_start
    spool=$WINEPREFIX/print/out.ps
    mkdir -p "$(dirname "$spool")"
    rm -f "$spool"
    wine_run printer >printer.log || { echo "FAIL: the test printer could not be set up"; cat printer.log drive.log 2>/dev/null; exit 1; }
}
