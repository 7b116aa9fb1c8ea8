#!/usr/bin/env bash
# The test command: prepares the machine, builds the three configurations and
# runs all their tests (ctest in build/native, build/asan and build/win32; the
# Windows tests under Wine on a private virtual display, stopped at the end).
# Prints a summary with timings; exits non-zero when anything failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$TIVAR_ROOT"
jobs=$(nproc)
summary=()
failed=0

# Seconds since a time taken from EPOCHREALTIME, to a tenth.
since() {
    local us=$((${EPOCHREALTIME/./} - ${1/./}))
    printf '%d.%d' $((us / 1000000)) $((us / 100000 % 10))
}

# step NAME COMMAND...: runs and times one step, noting its result.
step() {
    local name=$1 start=$EPOCHREALTIME rc=0 result=ok
    shift
    echo "=== $name"
    "$@" || rc=$?
    ((rc == 0)) || { result=FAILED; failed=1; }
    summary+=("$(printf '%-14s %-7s %6s s' "$name" "$result" "$(since "$start")")")
    return $rc
}
finish() {
    tivar_stop
    echo "=== summary"
    printf '%s\n' "${summary[@]}"
    ((failed == 0)) && echo "all passed" || echo "SOME STEPS FAILED"
}
trap finish EXIT

total=$EPOCHREALTIME
step setup bash scripts/setup.sh || exit 1
built=()
for config in native asan win32; do
    step "build $config" bash scripts/build.sh "$config" && built+=("$config")
done
tivar_display_start
tivar_wineserver_start
for config in "${built[@]}"; do
    # The sanitizer build runs the executor's plain one-cell-at-a-time
    # interpretation, the others its compiled form: the suite holds both to
    # the same expected results.
    form=compiled
    [[ $config == asan ]] && form=reference
    step "test $config" env TIVAR_EXECUTOR=$form ctest --test-dir "build/$config" --output-on-failure -j "$jobs" || true
done
# A short run of every fuzz target (TIVAR_FUZZ_SECONDS each, 15 by default;
# longer runs by hand: scripts/fuzz.sh SECONDS).
step "build fuzz" bash scripts/build.sh fuzz && step "fuzz" bash scripts/fuzz.sh || true
summary+=("$(printf '%-14s %-7s %6s s' total "" "$(since "$total")")")
exit $failed
