// The TextMode text as a whole: the lines of column 2 read as one text, and
// a text loaded as the lines of the sheet (see sheet_record.h).
#include <string>
#include <string_view>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "sheet/sheet_record.h"
#include "sheet/sheet_view.h"

namespace tivar {

namespace {

constexpr int kTextColumns = 2;

// The font every line takes: that of cell (1, 1).
struct LineFont {
    std::string name;
    std::uint8_t size = 8, bold = 0, italic = 0, underline = 0;
    std::int32_t height = kDefaultRowHeight;
};

LineFont fontOfFirstCell(const SheetRecord& s) {
    LineFont f;
    if (const CellRecord* c = cellAt(s, 1, 1)) {
        f.name = std::string(poolText(c->fontName));
        f.size = c->fontSize;
        f.bold = c->bold;
        f.italic = c->italic;
        f.underline = c->underline;
        f.height = c->height;
    }
    return f;
}

// The lines of a text: each ends at CR LF or LF; a last line without an end
// is a line too. Lines keep every character (tabs included).
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool readWholeText(const SheetRecord& s, std::string& out) {
    out.clear();
    std::size_t length = 0;
    for (int r = 1; r <= s.rows; ++r) length += lineText(s, r).size() + 2;
    if (length > kWholeTextLimit) return reportText(cp("Слишком длинная строка. ")), false;
    out.reserve(length);
    for (int r = 1; r <= s.rows; ++r) {
        out += lineText(s, r);
        out += "\r\n";
    }
    return true;
}

bool loadWholeText(SheetRecord& s, std::string_view text) {
    std::string keep(text);  // the text may live in a cell about to be rewritten
    std::vector<std::string_view> lines = splitLines(keep);
    LineFont font = fontOfFirstCell(s);
    std::int32_t widths[kTextColumns + 1] = {0, kDefaultColumnWidth, kDefaultColumnWidth};
    if (s.columns == kTextColumns && s.rows > 0)
        for (int c = 1; c <= kTextColumns; ++c) widths[c] = columnWidth(s, c);
    if (s.columns != kTextColumns) {
        s.rows = 0;
        if (!setColumnCount(s, kTextColumns)) return false;
    }
    s.rows = 0;
    if (!setRowCount(s, static_cast<int>(lines.size()))) return false;
    for (int c = 1; c <= kTextColumns && s.rows > 0; ++c) setColumnWidth(s, c, widths[c]);
    for (int r = 1; r <= s.rows; ++r) {
        for (int c = 1; c <= kTextColumns; ++c) {
            CellRecord* cell = cellAt(s, r, c);
            cell->fontSize = font.size;
            cell->bold = font.bold;
            cell->italic = font.italic;
            cell->underline = font.underline;
            if (!setPoolText(cell->fontName, font.name)) return false;
        }
        cellAt(s, r, 1)->height = font.height;
        cellAt(s, r, 2)->hiliting = 1;
        if (!setPoolText(cellAt(s, r, 1)->value, formatNumber(r)) ||
            !setPoolText(cellAt(s, r, 2)->value, lines[static_cast<std::size_t>(r - 1)]))
            return false;
    }
    recomputeTops(s);
    s.showScrollBars = 1;
    textModeLoaded(s);
    return true;
}

}  // namespace tivar
