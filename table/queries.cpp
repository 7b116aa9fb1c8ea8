// Queries, value search and the row-identifier index (see queries.h).
#include "table/queries.h"

#include <new>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_call.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/platform.h"
#include "resources/word_ids.h"

namespace tivar {
namespace {

// Filters the rows of one table into another, finds a value in a column, and maps the identifiers
// of column 1 to rows. A query reads its source through a RowReader and collects the numbers of
// the matching rows; the target then keeps just these numbers and the source's typeIndex, so no
// text is copied. The identifier index lives in the DataTable itself, and lookups rebuild it first
// when idsStale is set. A lookup by identifier on a view walks down to the table that holds the
// text.
constexpr unsigned kIconError = 0x10, kIconWarning = 0x30;

enum class Condition { None, Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual, InArray };

// The date branch returns before "<>" and "*" are tested, so both give None for dates, as ">" and
// "<" do for texts. The match is exact: a condition with a space in it gives None too.
Condition conditionOf(std::string_view c, QueryKind kind) {
    if (c == "=") return Condition::Equal;
    if (kind == QueryKind::Date) {
        if (c == ">") return Condition::Greater;
        if (c == "<") return Condition::Less;
        if (c == ">=") return Condition::GreaterOrEqual;
        if (c == "<=") return Condition::LessOrEqual;
        return Condition::None;
    }
    if (c == "<>") return Condition::NotEqual;
    if (c == "*") return Condition::InArray;
    if (kind == QueryKind::Number) {
        if (c == ">") return Condition::Greater;
        if (c == "<") return Condition::Less;
    }
    return Condition::None;
}

// The elements of the array with descriptor number d that take part in a
// "*" condition: numbers (kind 2) and texts (kind 3); never-assigned ones
// are left out.
struct ArrayElements {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

ArrayElements elementsOf(const std::string& descriptor, QueryKind kind) {
    ArrayElements e;
    // The descriptor number arrives as text. One below 1 or past the table gives empty lists, and
    // a "*" condition then matches no row.
    int d = integerOfText(descriptor);
    if (d < 1 || static_cast<std::size_t>(d) >= arrayTable.size()) return e;
    const ArrayDescriptor& a = arrayTable[static_cast<std::size_t>(d)];
    for (std::uint32_t k = 1; k <= a.count; ++k) {
        const Variable& v = variableTable[static_cast<std::uint32_t>(elementVariable(a, k))];
        std::string text;
        if (v.kind == kText) {
            // For a text variable the value is the number of its string pool entry; an entry
            // outside 1..count reads as an empty text.
            std::int32_t entry = truncToInt32(v.value);
            if (entry >= 1 && static_cast<std::uint32_t>(entry) <= stringPool.count()) {
                std::string_view s = stringPool.text(static_cast<std::uint32_t>(entry));
                text.assign(s.data(), s.size());
            }
        } else if (v.kind == kNumber || (kind == QueryKind::String && v.kind == kInstance)) {
            // An instance variable takes part by its number in a text query only; a number query
            // skips it.
            formatNumber(v.value, text);
        } else {
            continue;
        }
        // A number goes in as its own value, without the detour through the formatted text, since
        // the field is later compared for exact equality.
        if (kind == QueryKind::Number)
            e.numbers.push_back(v.kind == kText ? parseNumber(text) : v.value);
        else
            e.texts.push_back(std::move(text));
    }
    return e;
}

// A field in date-key mode read as a decimal integer: a date gives its
// DateKey; any other text is read as it is (a date-like text once more as
// a DateKey).
std::int32_t dateFieldKey(std::string_view raw) {
    std::string f(raw);
    if (looksLikeDate(f)) {
        dateKey(f);
    } else {
        applyCommaRule(f);
        // Catches a longer text that starts like a date: "01.02.2024 10:30" has 16 characters, so
        // looksLikeDate refuses it, but its 3rd and 6th characters are points. The size test must
        // come first, as it guards f[5].
        if (f.size() >= 6 && f[2] == '.' && f[5] == '.') dateKey(f);
    }
    return integerOfText(f);
}

// "Действие ВыбратьГдеЧисло" and the like, in the program's language.
std::string queryAction(QueryKind kind) {
    int member = kind == QueryKind::Number   ? wd::kSelectWhereNumber
                 : kind == QueryKind::String ? wd::kSelectWhereString
                                             : wd::kSelectWhereDate;
    return (languageMode == kEnglish ? std::string("Action ") : cp("Действие ")) + word(member);
}

// Date keys are 32-bit integers and widen to double without loss, so numbers and dates share these
// tests. InArray gives false here; the caller looks through the elements itself.
bool conditionHolds(Condition c, double field, double value) {
    switch (c) {
    case Condition::Equal: return field == value;
    case Condition::NotEqual: return field != value;
    case Condition::Greater: return field > value;
    case Condition::Less: return !(field >= value);
    case Condition::GreaterOrEqual: return field >= value;
    case Condition::LessOrEqual: return field <= value;
    default: return false;
    }
}

}  // namespace

// Collects the matches before it touches the target, so a failed allocation leaves the target as
// it was. Each path returns the same code, so a caller cannot tell a refused query by the result.
int tableSelect(DataTable& t, QueryKind kind, std::string_view columnName, std::string_view condition,
                const std::string& value, int targetInstance) {
    DataTable* target = tableOfInstance(targetInstance);
    if (!target) {
        reportText(queryAction(kind) + inProgramLanguage(cp(": не определена таблица для выгрузки!")));
        return rc::kInstanceNumber;
    }
    // A table that this one reads through cannot become its view.
    int depth = 0;
    // The walk starts at t itself, so a query into its own table is refused as well. The depth
    // bound ends the walk if the views ever form a ring.
    for (const DataTable* cur = &t; cur && depth <= 1024; ++depth) {
        if (cur == target) {
            reportText(queryAction(kind) +
                       inProgramLanguage(cp(": таблица для выгрузки не может быть источником запроса!")));
            return rc::kInstanceNumber;
        }
        if (!cur->isView) break;
        cur = tableRecord(cur->source);
    }
    if (t.typeIndex == 0) return rc::kInstanceNumber;  // a table of no instance cannot be a source

    Condition cond = conditionOf(condition, kind);
    int column = columnOfName(t, columnName);
    // Element 0 is a placeholder, because viewRows counts from 1: matches in rows 2 and 5 give {0,
    // 2, 5}, and the target gets 3 - 1 = 2 rows.
    std::vector<std::int32_t> matches(1, 0);
    bool readable = true;
    try {
        if (cond != Condition::None) {
            // A column that fails this check is reported once, the loop is skipped, and the target
            // still becomes a view, with no rows. Number queries do not make the check.
            if (kind != QueryKind::Number) readable = columnReadable(t, column);
            ArrayElements elements;
            if (cond == Condition::InArray) elements = elementsOf(value, kind);
            double number = kind == QueryKind::Number ? parseNumber(value) : 0;
            std::int32_t date = 0;
            if (kind == QueryKind::Date) {
                // dateKey rewrites its argument in place, hence the copy.
                std::string v = value;
                dateKey(v);
                date = integerOfText(v);
            }
            std::string field;
            RowReader rows(t);
            for (int r = 1; readable && r <= t.rows; ++r) {
                bool holds = false;
                if (kind == QueryKind::Number) {
                    double f = rows.number(r, column);
                    if (cond == Condition::InArray) {
                        for (double e : elements.numbers)
                            if (f == e) {
                                holds = true;
                                break;
                            }
                    } else {
                        holds = conditionHolds(cond, f, number);
                    }
                } else {
                    std::string_view raw;
                    // A row without this field never matches, not even under "<>".
                    if (!rows.field(r, column, raw)) continue;
                    if (kind == QueryKind::Date) {
                        holds = conditionHolds(cond, dateFieldKey(raw), date);
                    } else {
                        field.assign(raw.data(), raw.size());
                        // The field is compared in its read form, so a field "12,5" matches the
                        // value "12.5".
                        applyCommaRule(field);
                        if (cond == Condition::InArray) {
                            for (const std::string& e : elements.texts)
                                if (equalsNoCase(field, e)) {
                                    holds = true;
                                    break;
                                }
                        } else {
                            // One test serves both conditions: under NotEqual the right side is
                            // false, so the row holds when the texts differ.
                            holds = equalsNoCase(field, value) == (cond == Condition::Equal);
                        }
                    }
                }
                if (holds) matches.push_back(r);
            }
        }
    } catch (const std::bad_alloc&) {
        reportError(kind == QueryKind::Number ? 24 : kind == QueryKind::String ? 25 : 26);
        return rc::kInstanceNumber;
    }

    // The target becomes the view (whatever it held before is let go).
    tableReset(*target);
    target->isView = true;
    // The link is a number that is looked up on each use, not a pointer. If t is a view too, the
    // row numbers are those of t, and reads pass through both views.
    target->source = t.typeIndex;
    target->columns = columnCount(t);
    target->viewRows.swap(matches);
    target->rows = static_cast<int>(target->viewRows.size() - 1);
    // An unknown condition still replaces the target: it has been reset and is left as a view
    // without rows before the message appears.
    if (cond == Condition::None) {
        const char* what = kind == QueryKind::Number   ? "Query by numbers: condition not defined."
                           : kind == QueryKind::String ? "Query by strings: condition not defined."
                                                       : "Query by dates: condition not defined.";
        target->viewRows.assign(1, 0);
        target->rows = 0;
        platform::showMessageBox(cp("ТИВАР-5"), what, kIconError);
    }
    return rc::kInstanceNumber;
}

int tableFindValue(DataTable& t, const std::string& value, int column) {
    if (!columnReadable(t, column)) return 0;
    // The form of the wanted value decides the mode for the whole search. With a date, fields that
    // do not start like one are compared as raw text, without the comma rule.
    bool dates = looksLikeDate(value);
    std::string wanted = value, field;
    if (dates) dateKey(wanted);
    RowReader rows(t);
    for (int r = 1; r <= t.rows; ++r) {
        std::string_view raw;
        if (!rows.field(r, column, raw)) continue;
        field.assign(raw.data(), raw.size());
        if (dates && field.size() >= 6 && field[2] == '.' && field[5] == '.')
            dateKey(field);
        else if (!dates)
            applyCommaRule(field);
        // Rows are tried in visible order, so under a sort the result is the topmost match on
        // view, not the first in the text.
        if (equalsNoCase(field, wanted)) return r;
    }
    return -1;
}

void buildIdIndex(DataTable& t) {
    t.idIndex.clear();
    t.sparseIds.clear();
    t.idsSparse = false;
    t.idsStale = false;
    t.highestId = 0;
    // A view has no index of its own; tableGetById goes down to its source instead.
    if (t.isView) return;
    // Identifiers far beyond the number of rows go into a hash instead.
    const long long denseLimit = 4LL * t.rows + 1024;
    try {
        for (int r = 1; r <= t.rows; ++r) {
            // t.line counts in the order of the text, not in the sort order, so the index holds
            // unsorted row numbers and a sort does not make it stale.
            std::int32_t id = truncToInt32(readNumber(fieldOf(t.line(static_cast<std::size_t>(r)), 1)));
            if (id < 1) break;  // the index ends at the first row without an identifier
            // With 10 rows the limit is 4 * 10 + 1024 = 1064: an identifier 5000 moves the entries
            // made so far into the hash, and all later ones, small or large, follow them there.
            if (!t.idsSparse && id > denseLimit) {
                for (std::size_t k = 1; k < t.idIndex.size(); ++k)
                    if (t.idIndex[k]) t.sparseIds[static_cast<std::int32_t>(k)] = t.idIndex[k];
                t.idIndex.clear();
                t.idsSparse = true;
            }
            if (t.idsSparse) {
                // Of several rows with one identifier the last wins, here as in the dense array.
                t.sparseIds[id] = r;
            } else {
                if (static_cast<std::size_t>(id) >= t.idIndex.size())
                    t.idIndex.resize(static_cast<std::size_t>(id) + 101, 0);
                t.idIndex[static_cast<std::size_t>(id)] = r;
            }
            if (id > t.highestId) t.highestId = id;
        }
    } catch (const std::bad_alloc&) {
        // The rows indexed before the failure can still be found.
        reportText(cp("Невозможно выделить память для индекса строк!"));
    }
}

// The result is a row in the unsorted numbering. An identifier past the end of the array gives 0,
// just as a gap inside it does.
int rowOfId(DataTable& t, int id) {
    if (t.idsStale) buildIdIndex(t);
    if (id < 1) return 0;
    if (t.idsSparse) {
        auto it = t.sparseIds.find(id);
        return it == t.sparseIds.end() ? 0 : it->second;
    }
    return static_cast<std::size_t>(id) < t.idIndex.size() ? t.idIndex[static_cast<std::size_t>(id)] : 0;
}

int tableGetById(DataTable& t, int id, int column) {
    DataTable* cur = &t;
    for (int depth = 0; cur->isView; ++depth) {
        // A view passes its row's number in its source on as the identifier.
        if (id < 1 || id > cur->rows || depth > 1024) return 0;
        // With viewRows {0, 2, 5}, id 2 becomes 5, and 5 is then the row in the next view or the
        // identifier in the table with the text.
        id = cur->viewRows[static_cast<std::size_t>(id)];
        cur = tableRecord(cur->source);
        if (!cur) return 0;
    }
    DataTable& s = *cur;
    // Reached by a table that is no view: an identifier below 1 reads as an empty text, while a
    // view has already returned 0 for it.
    if (id <= 0) {
        textResult.clear();
        return rc::kText;
    }
    // The rebuild cannot wait for rowOfId, because highestId is read before that call.
    if (s.idsStale) buildIdIndex(s);
    // Only an identifier above the highest brings the message. With identifiers 1, 2 and 5, asking
    // for 9 shows it, while 3 returns 0 silently.
    if (id > s.highestId) {
        platform::showMessageBox(cp("ТИВАР 5"),
                                 inProgramLanguage(cp("Невозможно получить строку с номером ")) + std::to_string(id) +
                                     inProgramLanguage(cp(" в таблице ")) + s.fileName,
                                 kIconWarning);
        return 0;
    }
    int row = rowOfId(s, id);
    if (row == 0) return 0;
    // Keeps s.line within lines[1..rows].
    if (row < 0 || row > s.rows) {
        numericResult = 0;
        return rc::kNumber;
    }
    // The row is a file row: read it directly, whatever the sort order.
    if (!columnReadable(s, column)) return rc::kNone;
    // A row with fewer fields gives an empty text. The view points into the store, so the comma
    // rule needs a copy to work on.
    std::string_view f = fieldOf(s.line(static_cast<std::size_t>(row)), column);
    std::string out(f);
    applyCommaRule(out);
    textResult = out;
    return rc::kText;
}

}  // namespace tivar
