#!/usr/bin/env bash
# The compiled form's loop (core/compiled_run.cpp) is built for a stack
# aligned to 16 bytes, which only its one caller makes sure of: its object
# must define nothing but runCompiledForm, or the linker could give another
# file a shared function (a template's or an inline function's copy) built
# for that stack and called on one Windows aligned to 4.
#   check-loop-symbols.sh NM OBJECT
set -euo pipefail
nm=$1 object=$2
defined=$("$nm" -C --defined-only --extern-only "$object" | cut -d' ' -f3-)
if [[ $defined != "tivar::executor_detail::runCompiledForm(bool)" ]]; then
    echo "FAIL: $object defines more than runCompiledForm:"
    echo "$defined"
    exit 1
fi
echo "ok: only runCompiledForm"
