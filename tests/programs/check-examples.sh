#!/usr/bin/env bash
# The checker finds nothing in a correct program: every example, checked by
# the native runner (--check) in its own folder, gives no list and exit code 0.
#   check-examples.sh INTERPRETER EXAMPLES-FOLDER
set -uo pipefail
interpreter=$1 examples=$2
failed=0
for program in "$examples"/*.v; do
    list=$(cd "$examples" && timeout 60 "$interpreter" --check "$(basename "$program")" 2>&1)
    rc=$?
    if [[ $rc != 0 || -n $list ]]; then
        echo "FAIL: $(basename "$program"): exit code $rc"
        echo "$list"
        failed=1
    fi
done
exit $failed
