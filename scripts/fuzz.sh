#!/usr/bin/env bash
# Runs the fuzz targets of build/fuzz (built first) from their corpora, each
# for SECONDS (default: TIVAR_FUZZ_SECONDS, else 15). A crash, a sanitizer
# report, a leak or an input that runs longer than 10 s fails the run; the
# input that did it is kept in build/fuzz/artifacts and the end of the log
# is printed. What a run finds is kept in build/fuzz/found/TARGET, so that a
# longer run goes on from there.
#   fuzz.sh [SECONDS] [TARGET...]   (targets: translate image table sheet run executor)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-${TIVAR_FUZZ_SECONDS:-15}}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(translate image table sheet run executor)
built=$(bash "$root/scripts/build.sh" fuzz 2>&1) || { echo "$built"; exit 1; }
corpus="$root/tests/fuzz"
failed=0
for t in "${targets[@]}"; do
    case $t in
    translate) seeds=("$corpus/corpus") ;;
    image) seeds=("$corpus/corpus_image") ;;
    table) seeds=("$corpus/corpus_table") ;;
    sheet) seeds=("$corpus/corpus_sheet") ;;
    run) seeds=("$corpus/corpus_run" "$corpus/corpus") ;;
    executor) seeds=("$corpus/corpus_executor") ;;
    *) echo "unknown target $t" >&2; exit 2 ;;
    esac
    found="$root/build/fuzz/found/$t" artifacts="$root/build/fuzz/artifacts"
    mkdir -p "$found" "$artifacts"
    log=$(mktemp)
    # Paths are absolute: the targets that run programs work in a folder of their own.
    if "$root/build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$t-" "$found" "${seeds[@]}" >"$log" 2>&1; then
        echo "fuzz_$t: $(grep -E '^#[0-9]+' "$log" | tail -1)"
    else
        echo "FAIL: fuzz_$t (inputs kept in $artifacts)"
        tail -40 "$log"
        failed=1
    fi
    rm -f "$log"
done
exit $failed
