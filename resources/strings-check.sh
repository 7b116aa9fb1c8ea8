#!/usr/bin/env bash
# Checks the format of the string table (strings.txt next to this script, or
# the file given as the first argument):
#   - the file is valid UTF-8 and has no carriage returns;
#   - every line that is not a comment ("#...") or blank is <number><TAB><text>,
#     the number a decimal 1-999, 1001-1999, 2001-2999 or 3001-3999, the text
#     not empty, without raw control characters and with no escapes other
#     than \n, \t and \\;
#   - no number occurs twice;
#   - every English line n + 1000 (1001-1999, 3001-3999) has its Russian line n.
# Prints every fault found and exits with 1; exits with 0 when the file is sound.
set -u

file=${1:-"$(dirname "$0")/strings.txt"}
if [ ! -r "$file" ]; then
    echo "strings-check: cannot read $file" >&2
    exit 2
fi

if ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
    echo "strings-check: $file is not valid UTF-8" >&2
    exit 1
fi

LC_ALL=C awk -v file="$file" '
function fault(msg) {
    printf "%s:%d: %s\n", file, NR, msg > "/dev/stderr"
    bad = 1
}
/\r/ { fault("carriage return in line"); next }
/^#/ { next }
/^[ \t]*$/ { next }
{
    tab = index($0, "\t")
    if (tab == 0) { fault("no TAB between number and text"); next }
    num = substr($0, 1, tab - 1)
    text = substr($0, tab + 1)
    if (num !~ /^[1-9][0-9]*$/) { fault("not a number: \"" num "\""); next }
    n = num + 0
    if (n >= 4000 || n % 1000 == 0) { fault("number " n " outside the table ranges"); next }
    if (n in lineOf) { fault("number " n " already used on line " lineOf[n]); next }
    lineOf[n] = NR
    if (text == "") fault("empty text for " n)
    if (text ~ /[[:cntrl:]]/) fault("raw control character in text of " n " (write \\t or \\n)")
    rest = text
    gsub(/\\[nt\\]/, "", rest)
    if (index(rest, "\\") > 0) fault("unknown escape in text of " n " (only \\n, \\t, \\\\)")
}
END {
    for (k in lineOf) {
        n = k + 0
        if ((n > 1000 && n < 2000) || n > 3000) {
            if (!((n - 1000) in lineOf)) {
                printf "%s:%d: English text %d has no Russian text %d\n", file, lineOf[k], n, n - 1000 > "/dev/stderr"
                bad = 1
            }
        }
    }
    exit bad
}' "$file" || exit 1

exit 0
