# Turns strings.txt (number TAB text, UTF-8, escapes \n \t \\) into
#   mode=cpp: rows "{n, "text"}," of a C++ array, or
#   mode=rc:  the body of a STRINGTABLE for windres (UTF-8, code page 65001).
# The escapes of strings.txt are C escapes, so they pass through unchanged.
# (windres reads narrow strings in the code page it is given; wide L"" ones
# it would take byte by byte.)
/^#/ || /^[ \t]*$/ { next }
{
    tab = index($0, "\t")
    if (tab == 0) { print "strings.txt:" NR ": no TAB" > "/dev/stderr"; exit 1 }
    n = substr($0, 1, tab - 1)
    text = substr($0, tab + 1)
    if (mode == "cpp") {
        gsub(/"/, "\\\"", text)
        printf "{%d, \"%s\"},\n", n, text
    } else {
        gsub(/"/, "\"\"", text)
        printf "  %d, \"%s\"\n", n, text
    }
}
