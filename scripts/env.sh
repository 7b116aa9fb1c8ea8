# shellcheck shell=bash disable=SC2034  # the variables are for the scripts
# Environment shared by the tivar scripts (sourced, not run): the one Wine
# prefix and its settings, and the private virtual display of test runs.
# Functions: tivar_wine, tivar_prefix_ready, tivar_display_start,
# tivar_wineserver_start, tivar_stop.

TIVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX=${TIVAR_WINEPREFIX:-$HOME/.cache/tivar/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winealsa.drv,winepulse.drv=d"
# Wine honours the proxy variables (and ignores no_proxy).
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY ftp_proxy FTP_PROXY all_proxy ALL_PROXY

# Wine runs use this locale: code page 1251, Russian LCID (a test may ask
# for another through TIVAR_LOCALE). It is set per command (tivar_wine),
# because the glibc locale need not exist and bash warns when it is set in
# the shell itself.
TIVAR_LOCALE=${TIVAR_LOCALE:-ru_RU.UTF-8}
TIVAR_XVFB_DISPLAY=${TIVAR_XVFB_DISPLAY:-:97}   # tests never use the user's display
# Lock and pid files of the Xvfb on this display: one folder per display, so
# runs on other displays never stop each other's server.
TIVAR_RUN=/tmp/tivar-$(id -u)/display-${TIVAR_XVFB_DISPLAY#:}
TIVAR_PREFIX_STAMP=$WINEPREFIX/.tivar-ready
TIVAR_PREFIX_VERSION=1                           # raise when setup.sh prepares the prefix differently

tivar_wine() { env LC_ALL="$TIVAR_LOCALE" wine "$@"; }

# True when setup.sh has finished preparing the prefix for this Wine.
tivar_prefix_ready() {
    [[ -f $TIVAR_PREFIX_STAMP ]] &&
        [[ $(<"$TIVAR_PREFIX_STAMP") == "$TIVAR_PREFIX_VERSION $(wine --version 2>/dev/null)" ]]
}

# Start the private Xvfb once (reused while it runs) and point DISPLAY at it.
tivar_display_start() {
    local n=${TIVAR_XVFB_DISPLAY#:} i
    export DISPLAY=$TIVAR_XVFB_DISPLAY
    mkdir -p "$TIVAR_RUN"
    (
        flock 9
        [[ -S /tmp/.X11-unix/X$n ]] && kill -0 "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" 2>/dev/null && exit 0
        Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$TIVAR_RUN/xvfb.log" 2>&1 9>&- &
        echo $! >"$TIVAR_RUN/xvfb.pid"   # only a server started here is stopped by tivar_stop
        for ((i = 0; i < 100; i++)); do
            [[ -S /tmp/.X11-unix/X$n ]] && exit 0
            sleep 0.05
        done
        echo "tivar: Xvfb $DISPLAY did not start, see $TIVAR_RUN/xvfb.log" >&2
        exit 1
    ) 9>"$TIVAR_RUN/display.lock"
}

# Keep a wineserver and Wine's services up for a run of many wine processes.
# They are started here with their output on /dev/null: services inherit the
# starter's stdio, and a pipe they hold open never reaches end of file.
tivar_wineserver_start() {
    local state=$WINEPREFIX/.tivar-display   # the display its services use
    (
        flock 9
        [[ -f $state && $(<"$state") == "${DISPLAY:-}" ]] &&
            wineserver -k0 2>/dev/null && exit 0   # -k0: signal 0, only checks that it runs
        wineserver -k 2>/dev/null || true          # one on another display would own the desktop
        wineserver -w 2>/dev/null || true
        wineserver -p </dev/null >/dev/null 2>&1 9>&-
        tivar_wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
        echo "$DISPLAY" >"$state"
    ) 9>"$WINEPREFIX/.tivar-wineserver.lock"
}

# End the wineserver of the prefix (and every Wine process in it) and the
# Xvfb started by tivar_display_start.
tivar_stop() {
    wineserver -k 2>/dev/null || true
    rm -f "$WINEPREFIX/.tivar-display"
    local pid
    if [[ -f $TIVAR_RUN/xvfb.pid ]]; then
        pid=$(<"$TIVAR_RUN/xvfb.pid")
        # Only our Xvfb on our display: a stale pid may belong to anything now.
        if [[ $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null) == "Xvfb $TIVAR_XVFB_DISPLAY "* ]]; then
            kill "$pid" 2>/dev/null || true
        fi
        rm -f "$TIVAR_RUN/xvfb.pid"
    fi
}
