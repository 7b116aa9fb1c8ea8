# Turns strings.txt (number TAB text, UTF-8, escapes \n \t \\) into
#   mode=cpp: rows "{n, "text"}," of a C++ array,
#   mode=rc:  the body of a STRINGTABLE for windres (UTF-8, code page 65001), or
#   mode=ids: the header of named word numbers (namespace tivar::wd).
# The escapes of strings.txt are C escapes, so they pass through unchanged.
# (windres reads narrow strings in the code page it is given; wide L"" ones
# it would take byte by byte.)
#
# Names of mode=ids: a word n below 2000 (the vocabulary; the error texts
# are numbered by their reports) is named "k" + its English text n + 1000
# in CamelCase ("FontBold" -> kFontBold); a module name (500-516) has
# "Module" in front ("WINDOW" -> kModuleWindow), an event suffix ("_Click")
# "Event" (kEventClick); at most six English words are used. A word
# without an English text (or one that gives no letters) is named by the
# transliteration of its Russian text, at most four words of it ("один
# рубль" -> kOdinRubl). A name comes from its texts alone, so inserting a
# word renames no other; when two words give the same name, the smaller
# number keeps it and each other one gets its number after an underscore
# (kPicture 638, kPicture_674). tests/resources/check_word_ids.py checks
# these rules.
BEGIN {
    split("а б в г д е ё ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я", ru, " ")
    split("a b v g d e yo zh z i y k l m n o p r s t u f kh ts ch sh shch - y - e yu ya", la, " ")
    split("А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я", RU, " ")
    for (i = 1; i in ru; ++i) {
        latin[ru[i]] = la[i] == "-" ? "" : la[i]
        latin[RU[i]] = toupper(substr(latin[ru[i]], 1, 1)) substr(latin[ru[i]], 2)
    }
    lower = "abcdefghijklmnopqrstuvwxyz"
    upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
}
/^#/ || /^[ \t]*$/ { next }
{
    tab = index($0, "\t")
    if (tab == 0) { print "strings.txt:" NR ": no TAB" > "/dev/stderr"; exit 1 }
    n = substr($0, 1, tab - 1)
    text = substr($0, tab + 1)
    if (mode == "ids") {
        texts[n + 0] = text
    } else if (mode == "cpp") {
        gsub(/"/, "\\\"", text)
        printf "{%d, \"%s\"},\n", n, text
    } else {
        gsub(/"/, "\"\"", text)
        printf "  %d, \"%s\"\n", n, text
    }
}

# Latin letters and digits of a UTF-8 text: Cyrillic letters transliterated,
# everything else a space.
function latinOf(s,    out, i, c, pair) {
    out = ""
    for (i = 1; i <= length(s); ) {
        pair = substr(s, i, 2)
        if (pair in latin) { out = out latin[pair]; i += 2; continue }
        c = substr(s, i, 1)
        out = out (c ~ /[A-Za-z0-9]/ ? c : " ")
        ++i
    }
    return out
}

# "font bold" -> "FontBold"; a word in capitals is written with one capital.
function camel(s, limit,    words, count, i, w, out) {
    count = split(s, words, " ")
    if (count > limit) count = limit
    out = ""
    for (i = 1; i <= count; ++i) {
        w = words[i]
        if (w !~ /[a-z]/) w = tolowerAscii(w)
        out = out toupperAscii(substr(w, 1, 1)) substr(w, 2)
    }
    return out
}
function tolowerAscii(s,    out, i, c, k) {
    out = ""
    for (i = 1; i <= length(s); ++i) {
        c = substr(s, i, 1)
        k = index(upper, c)
        out = out (k ? substr(lower, k, 1) : c)
    }
    return out
}
function toupperAscii(c,    k) {
    k = index(lower, c)
    return k ? substr(upper, k, 1) : c
}

function nameOf(n,    text, base, event, english) {
    text = texts[n]
    event = substr(text, 1, 1) == "_"
    gsub(/\\[nt]/, " ", text)
    base = ""
    if ((n + 1000) in texts) {
        english = texts[n + 1000]
        gsub(/'/, "", english)
        base = camel(latinOf(english), 6)
    }
    if (base == "") base = camel(latinOf(text), 4)
    if (base == "") base = "Word"
    if (base ~ /^[0-9]/) base = "N" base
    if (n >= 500 && n <= 516) base = "Module" base  # the module names
    return event ? "Event" base : base
}

END {
    if (mode != "ids") exit
    print "// The numbers of the vocabulary's words by name, generated from"
    print "// resources/strings.txt by resources/gen-strings.awk (mode=ids): n is"
    print "// the Russian text, n + 1000 the English one. Do not edit; see the awk"
    print "// file for how a name is made."
    print "#pragma once"
    print ""
    print "namespace tivar::wd {"
    print ""
    for (n = 1; n < 2000; ++n) {
        if (!(n in texts) || (n >= 1000 && (n - 1000) in texts)) continue
        name = "k" nameOf(n)
        if (name in taken) name = name "_" n
        taken[name] = n
        comment = texts[n]
        sub(/[ \t]+$/, "", comment)
        if (length(comment) > 60 && index(comment, "\\t")) comment = substr(comment, 1, index(comment, "\\t") - 1) "\\t..."
        printf "constexpr int %s = %d;  // %s\n", name, n, comment
    }
    print ""
    print "}  // namespace tivar::wd"
}
