#!/usr/bin/env bash
# Builds tivar in build/<configuration>: native (the console runner,
# RelWithDebInfo), asan (Debug with AddressSanitizer and UBSan), win32
# (tivar.exe, cross-built with mingw-w64), all three (the default), or fuzz
# (the fuzz targets, clang with libFuzzer; only on request).
# Installs what the machine lacks first (setup.sh); configures each folder once.
#   build.sh [native|asan|win32|all]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

configure_options() {
    case $1 in
    native) echo "-DCMAKE_BUILD_TYPE=RelWithDebInfo" ;;
    asan) echo "-DCMAKE_BUILD_TYPE=Debug -DTIVAR_SANITIZE=ON" ;;
    win32) echo "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake" ;;
    fuzz) echo "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTIVAR_FUZZ=ON" ;;
    *) return 1 ;;
    esac
}

case ${1:-all} in
all) configs=(native asan win32) ;;
native | asan | win32 | fuzz) configs=("$1") ;;
*) echo "usage: build.sh [native|asan|win32|all|fuzz]" >&2; exit 2 ;;
esac

bash "$root/scripts/setup.sh"
cd "$root"
for config in "${configs[@]}"; do
    if [[ ! -f build/$config/build.ninja ]]; then
        # shellcheck disable=SC2046 # the options are words
        cmake -S . -B "build/$config" -G Ninja $(configure_options "$config")
    fi
    if [[ $config == fuzz ]]; then
        cmake --build "build/$config" --target fuzz_translate fuzz_image fuzz_table fuzz_sheet fuzz_run fuzz_executor
    else
        cmake --build "build/$config"
    fi
done
