#!/usr/bin/env bash
# The layers of the source tree run one way: a folder includes headers only
# from itself and from folders of a lower layer, a library links only
# libraries of a lower layer, and a folder whose headers are included is
# linked (directly or through another library). Prints every include and
# every link that breaks this (file:line and what it names) and fails when
# there is one; also refuses LINK_INTERFACE_MULTIPLICITY, which would hide a
# link cycle.
#   check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$root"

# Layer of each top folder with code; a folder may use only lower layers.
layers='
codepage   0
resources  0
platform   1
core       2
library    3
modules    4
table      5
system     5
drawing    5
automation 5
sheet      6
app        7
'

mapfile -t sources < <(for folder in $(printf '%s\n' "$layers" | awk 'NF == 2 { print $1 }'); do
    [[ -d $folder ]] || continue
    find "$folder" -name CMakeLists.txt
    find "$folder" \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.rc' \)
done | sort)
if [[ ${#sources[@]} == 0 ]]; then
    echo "no sources under $root: not a source tree"
    exit 1
fi

awk -v layers="$layers" -v root="$root" '
BEGIN {
    n = split(layers, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (split(lines[i], f, " ") == 2) layer[f[1]] = f[2] + 0
    }
    bad = 0
}
function top(path,   parts) { split(path, parts, "/"); return parts[1] }
function report(what) { print FILENAME ":" FNR ": " what; bad++ }
FNR == 1 { here = top(FILENAME); cmake = FILENAME ~ /CMakeLists\.txt$/ }
# Source files: quoted includes that name a folder.
!cmake && /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
    match($0, /"[^"]+"/)
    target = substr($0, RSTART + 1, RLENGTH - 2)
    folder = top(target)
    if (!(folder in layer)) report("includes " target " from a folder with no layer")
    else if (folder != here && layer[folder] >= layer[here]) report("includes " target " (" folder ", layer " layer[folder] ") from " here " (layer " layer[here] ")")
    else if (folder != here && !((here, folder) in includes)) includes[here, folder] = FILENAME ":" FNR
}
# CMake files: the libraries each tivar_ target links.
cmake && /add_(library|executable)\(tivar[_ ]/ { match($0, /tivar[a-z_0-9]*/); owner[substr($0, RSTART, RLENGTH)] = here }
cmake && /LINK_INTERFACE_MULTIPLICITY/ { report("LINK_INTERFACE_MULTIPLICITY hides a link cycle") }
cmake && /target_link_libraries\(/ { linking = 1; text = ""; line = FNR; file = FILENAME }
linking { text = text " " $0; if ($0 ~ /\)/) { linking = 0; links[++nlinks] = file ":" line ":" here ":" text } }
END {
    for (i = 1; i <= nlinks; i++) {
        split(links[i], f, ":")
        file = f[1]; line = f[2]; from = f[3]; text = substr(links[i], length(f[1]) + length(f[2]) + length(f[3]) + 4)
        sub(/^[ \t]*target_link_libraries\([ \t]*/, "", text)
        split(text, words, /[ \t()]+/)
        user = words[1]
        if (user !~ /^tivar(_|$)/) continue
        if (!(user in owner)) { print file ":" line ": links into " user ", a library made in no folder with a layer"; bad++; continue }
        if (owner[user] != from) { print file ":" line ": " from " adds links to " user " of " owner[user]; bad++ }
        for (w in words) {
            used = words[w]
            if (used !~ /^tivar_/ || used == user) continue
            linked[user, used] = 1
            if (!(used in owner)) { print file ":" line ": " user " links " used ", a library made in no folder with a layer"; bad++; continue }
            if (layer[owner[used]] >= layer[owner[user]] && owner[used] != owner[user])
                { print file ":" line ": " user " (" owner[user] ", layer " layer[owner[user]] ") links " used " (" owner[used] ", layer " layer[owner[used]] ")"; bad++ }
        }
    }
    # Every folder whose headers a folder includes is linked by one of its
    # libraries, directly or through the libraries they link.
    for (key in includes) {
        split(key, pair, SUBSEP)
        from = pair[1]; to = pair[2]
        found = 0; makes = 0
        for (t in owner) {
            if (owner[t] != from) continue
            makes = 1
            delete seen; delete stack; depth = 0
            stack[++depth] = t; seen[t] = 1
            while (depth > 0 && !found) {
                cur = stack[depth--]
                if (owner[cur] == to) found = 1
                for (k in linked) {
                    split(k, edge, SUBSEP)
                    if (edge[1] == cur && !(edge[2] in seen)) { seen[edge[2]] = 1; stack[++depth] = edge[2] }
                }
            }
        }
        if (makes && !found) { print includes[key] ": " from " includes headers of " to " but links no library of it"; bad++ }
    }
    if (!("tivar_core" in owner)) { print "no library tivar_core under " root ": not a source tree"; exit 1 }
    if (bad) { print bad " place(s) where the layers are broken"; exit 1 }
    print "layers: every include and link runs downward"
}' "${sources[@]}"
