#!/usr/bin/env bash
# Checks that the program tests cannot pass whatever their program does:
# each one that the native runner runs must pass as it stands and fail once
# any of its expected files (NAME.out, NAME.boxes) is removed, emptied or
# changed by one character. Every run uses run-test.sh on a copy of the test
# in a folder of its own.
#   expectations-test.sh INTERPRETER DIR
set -euo pipefail
interpreter=$(readlink -f "$1") programs=$(cd "$2" && pwd)
run_test=$programs/run-test.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tivar-expectations.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0

# copy NAME TARGET: the test's program and expected files in TARGET.
copy() {
    mkdir -p "$2"
    cp "$programs/$1".* "$2/"
    ln -s "$programs/fixtures" "$2/fixtures"
}
# passes DIR/NAME.v: 0 when run-test.sh accepts the run.
passes() { bash "$run_test" native "$interpreter" "" "$1" >"$scratch/last.log" 2>&1; }

checked=0
for program in "$programs"/*.v; do
    name=$(basename "$program" .v)
    # Programs with windows or Windows components run only under Wine.
    top=$(sed -n '1,20p' "$program")
    if grep -qE '^[[:space:]]*//[[:space:]]*test:[[:space:]]*(window|win32)' <<<"$top"; then
        continue
    fi
    copy "$name" "$scratch/$name/as-is"
    rc=0
    passes "$scratch/$name/as-is/$name.v" || rc=$?
    if ((rc != 0)); then
        echo "FAIL: $name does not pass as it stands (run-test.sh exit code $rc):"
        cat "$scratch/last.log"
        failed=1
        continue
    fi
    for kind in out boxes; do
        [[ -f $programs/$name.$kind ]] || continue
        for change in removed emptied changed; do
            at=$scratch/$name/$kind-$change
            copy "$name" "$at"
            case $change in
            removed) rm "$at/$name.$kind" ;;
            emptied) : >"$at/$name.$kind" ;;
            changed) printf 'x' >>"$at/$name.$kind" ;;
            esac
            if passes "$at/$name.v"; then
                echo "FAIL: $name passes with its $name.$kind $change"
                failed=1
            fi
        done
    done
    checked=$((checked + 1))
done
if ((checked == 0)); then
    echo "FAIL: no program test found in $programs"
    exit 1
fi
((failed == 0)) && echo "every expected file of $checked program tests is needed to pass"
exit $failed
