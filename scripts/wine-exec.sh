#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests (the ctest emulator of the
# win32 build): the project's prefix, code page 1251, the private virtual
# display, a kept-up wineserver and a time limit (TIVAR_TEST_TIMEOUT, 120 s).
# Exit code: the program's own; 124 when it hung.
# Output goes where the caller sends it: never pipe it (services inherit it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
tivar_prefix_ready || bash "$TIVAR_ROOT/scripts/setup.sh" >&2
tivar_display_start
tivar_wineserver_start
exec timeout -k 10 "${TIVAR_TEST_TIMEOUT:-120}" env LC_ALL="$TIVAR_LOCALE" wine "$@"
