#!/usr/bin/env bash
# The layer check itself: on small trees it passes a tree whose layers run
# downward and finds each kind of break planted in one.
#   check-layers-test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of three layers that is sound: codepage < platform < core.
sound_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree"/{codepage,platform,core}
    cd "$work/tree" || exit 1
    echo 'add_library(tivar_codepage STATIC cp1251.cpp)' >codepage/CMakeLists.txt
    printf '#include "codepage/cp1251.h"\n' >codepage/cp1251.cpp
    printf 'add_library(tivar_platform STATIC p.cpp)\ntarget_link_libraries(tivar_platform PUBLIC tivar_codepage)\n' >platform/CMakeLists.txt
    printf '#include "codepage/cp1251.h"\n#include "platform/platform.h"\n' >platform/p.cpp
    printf 'add_library(tivar_core STATIC c.cpp)\ntarget_link_libraries(tivar_core\n  PUBLIC tivar_platform)\n' >core/CMakeLists.txt
    printf '#include "core/c.h"\n#include "platform/platform.h"\n  #  include "codepage/cp1251.h"\n' >core/c.cpp
}

# expect NAME WANTED: the check on the tree fails and prints WANTED
# (or passes when WANTED is empty).
expect() {
    local output status
    output=$(bash "$check" "$work/tree" 2>&1)
    status=$?
    if [[ -z $2 ]]; then
        [[ $status == 0 ]] || { echo "FAIL $1: the sound tree is refused: $output"; failures=$((failures + 1)); }
    elif [[ $status == 0 || $output != *"$2"* ]]; then
        echo "FAIL $1: expected a failure saying «$2», got (exit $status): $output"
        failures=$((failures + 1))
    fi
}

sound_tree
expect sound ""

sound_tree
printf '#include "core/c.h"\n' >>platform/p.cpp
expect upward-include 'platform/p.cpp:3: includes core/c.h (core, layer 2) from platform (layer 1)'

sound_tree
mkdir -p table system
printf 'add_library(tivar_table STATIC t.cpp)\ntarget_link_libraries(tivar_table PUBLIC tivar_core)\n' >table/CMakeLists.txt
printf 'add_library(tivar_system STATIC s.cpp)\ntarget_link_libraries(tivar_system PUBLIC tivar_core)\n' >system/CMakeLists.txt
printf '#include "system/s.h"\n' >table/t.cpp
expect sideways-include 'includes system/s.h (system, layer 5) from table (layer 5)'

sound_tree
printf '#include "nowhere/n.h"\n' >>core/c.cpp
expect unknown-folder 'includes nowhere/n.h from a folder with no layer'

sound_tree
printf 'target_link_libraries(tivar_platform PUBLIC tivar_core)\n' >>platform/CMakeLists.txt
expect upward-link 'tivar_platform (platform, layer 1) links tivar_core (core, layer 2)'

sound_tree
printf 'target_link_libraries(tivar_platform PUBLIC tivar_codepage)\n' >>core/CMakeLists.txt
expect links-added-elsewhere 'core adds links to tivar_platform of platform'

sound_tree
printf 'set_target_properties(tivar_platform PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)\n' >>platform/CMakeLists.txt
expect multiplicity 'LINK_INTERFACE_MULTIPLICITY hides a link cycle'

sound_tree
printf 'add_library(tivar_core STATIC c.cpp)\ntarget_link_libraries(tivar_core PUBLIC tivar_codepage)\n' >core/CMakeLists.txt
expect include-without-link 'core/c.cpp:2: core includes headers of platform but links no library of it'

rm -rf "$work/tree" && mkdir -p "$work/tree"
expect empty-tree 'not a source tree'

[[ $failures == 0 ]] && echo "check-layers: every break found, the sound tree passed"
exit $((failures > 0))
