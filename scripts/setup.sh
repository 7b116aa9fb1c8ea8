#!/usr/bin/env bash
# Prepares this machine for building and testing tivar: installs the Debian 12
# packages that are missing, then creates the one Wine prefix (32-bit, fonts,
# real user folders, CI registry settings). Idempotent; quick when all is there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

PACKAGES=(cmake ninja-build g++ googletest libgtest-dev g++-mingw-w64-i686
    wine wine32:i386 xvfb xdotool imagemagick ghostscript
    fonts-wine fonts-liberation fonts-dejavu-core procps util-linux locales clang
    python3 nodejs clang-format)

SUDO=
[[ $(id -u) == 0 ]] || SUDO=sudo

install_packages() {
    local missing
    # One query for all packages; ones never seen by dpkg come out as errors.
    missing=$(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' "${PACKAGES[@]}" 2>&1 |
        awk '$1 != "ii" { print $NF }') || true
    if [[ -z $missing ]] && dpkg --print-foreign-architectures | grep -qx i386 &&
        command -v i686-w64-mingw32-g++-posix >/dev/null; then
        return
    fi
    echo "setup: installing packages${missing:+:} ${missing//$'\n'/ }"
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
    # Another install on this machine (a parallel run's setup) holds the
    # package lock for a while: wait for it rather than fail.
    $SUDO apt-get -o DPkg::Lock::Timeout=1200 update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 install -y -qq "${PACKAGES[@]}"
}

# Recipe: wine-testing.md, "CI recipe" steps 5-8.
make_prefix() {
    echo "setup: creating the Wine prefix $WINEPREFIX"
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local d home
    home=$WINEPREFIX/drive_c/users/$(id -un)
    for d in Desktop Documents Downloads Music Pictures Videos Templates; do
        rm -rf "${home:?}/$d"     # symlinks to $HOME: a program must not write there
        mkdir -p "$home/$d"
    done
    mkdir -p "$WINEPREFIX/print"
    cat >"$WINEPREFIX/drive_c/ci.reg" <<REG
REGEDIT4
[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"
[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1024x768"
[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
[HKEY_CURRENT_USER\\Software\\Wine\\Printing\\Spooler]
"LPT1:"="$WINEPREFIX/print/out.ps"
REG
    env -u DISPLAY wine regedit /S 'C:\ci.reg' </dev/null >/dev/null 2>&1
    wineserver -w
    echo "$TIVAR_PREFIX_VERSION $(wine --version)" >"$TIVAR_PREFIX_STAMP"
}

# Wine maps file names through the Unix locale: without a generated UTF-8
# locale for LC_ALL=ru_RU.UTF-8 it cannot create files with Cyrillic names.
make_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return
    echo "setup: generating the locale ru_RU.UTF-8"
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
}

install_packages
make_locale
if ! tivar_prefix_ready; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Parallel first uses (ctest -j) wait here for one creation.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    tivar_prefix_ready || make_prefix
fi
