// The data table model: the read form of fields, numeric reading, editing
// fields, rows and columns, and views. The members as programs call them
// are held by the program tests table_*.v (table_members.v for editing).
#include <gtest/gtest.h>

#include <random>

#include "core/values.h"
#include "tests/unit/table_support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

TEST(TableFields, TheCommaRuleReadsOnlyNumbersWithAPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"12,5", "12.5"}, {"12,50", "12.50"}, {"-3,75", "-3.75"}, {"+0,5", "+0.5"},
        {",50", ".50"},   {",5", ",5"},       {"1,234", "1,234"}, {"Иванов, А", "Иванов, А"},
        {"a,bc", "a,bc"}, {"12,5 ", "12,5 "}, {"x,50", "x,50"},   {"1 234,00", "1 234,00"},
        {"12.5", "12.5"}, {"", ""},           {"1,2,3", "1,2,3"}, {"Ул. Ленина, 5", "Ул. Ленина, 5"},
    };
    for (auto& [in, want] : cases) {
        std::string f = cp(in);
        applyCommaRule(f);
        EXPECT_EQ(cp1251ToUtf8(f), want) << in;
    }
}

TEST(TableFields, ReadAndNumericForms) {
    freshInterpreter();
    DataTable& t = tableOf(1, "a\tb\r\n3,75\tИванов, А\r\n 7\t1e3\r\n");
    EXPECT_EQ(field(t, 1, 1), "3.75");
    EXPECT_EQ(tableGetNumber(t, 1, 1), 3.75);  // the number the read form shows
    EXPECT_EQ(field(t, 1, 2), "Иванов, А");
    EXPECT_EQ(tableGetNumber(t, 2, 1), 7);
    EXPECT_EQ(tableGetNumber(t, 2, 2), 1000);
    EXPECT_EQ(tableGetNumber(t, 2, 3), 0);  // no such field
    EXPECT_EQ(tableGetNumber(t, 9, 1), 0);  // no such row
    std::string out;
    EXPECT_EQ(tableGetField(t, 0, 2, out), 3);
    EXPECT_EQ(out, "b");
    EXPECT_TRUE(boxes().empty());
}

TEST(TableFields, TheQuickNumericReadingIsTheGeneralOne) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+1",
                                      "12.",
                                      ".5",
                                      "-.5",
                                      "1.2.3",
                                      "0.1",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "0.000000000000001",
                                      "1e5",
                                      "1E-2x",
                                      "1e",
                                      "12abc",
                                      "-",
                                      "+",
                                      ".",
                                      " 5",
                                      "\t5",
                                      "00012.5000",
                                      "3,75",
                                      "999999999999999.9"};
    std::mt19937 random(12345);
    const char alphabet[] = "0123456789.-+e ,x";
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        int n = static_cast<int>(random() % 20);
        for (int k = 0; k < n; ++k) s += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(s);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(random() % 8),
                      (static_cast<double>(random()) - 2147483648.0) / (1 << (random() % 20)));
        texts.emplace_back(buf);
    }
    for (const std::string& s : texts) {
        std::string withPoint = s;
        applyCommaRule(withPoint);
        double a = readNumber(s), b = parseNumber(withPoint);
        EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << "\"" << s << "\": " << a << " / " << b;
    }
}

TEST(TableFields, GettingReportsWhatIsNotThere) {
    freshInterpreter();
    DataTable& t = tableOf(1, "a\tb\r\n1\t2\r\n");
    struct Case {
        int r, c;
        const char* message;
    } cases[] = {
        {1, 0, "Колонка не может быть нулевой в таблице "},
        {-1, 1, "Номер строки не может быть отрицательным, таблица: "},
        {2, 1, "Номер запрашиваемой строки больше количества строк в таблице "},
        {1, 3, "Номер запрашиваемой колонки больше количества колонок в таблице "},
    };
    for (const Case& c : cases) {
        clearBoxes();
        std::string out;
        EXPECT_EQ(tableGetField(t, c.r, c.c, out), -1);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text.rfind(c.message, 0), 0u) << boxes()[0].text;
    }
}

TEST(TableEditing, SettingAFieldKeepsTheRowsShape) {
    freshInterpreter();
    DataTable& t = tableOf(1, "a\tb\tc\r\n1\t2\t3\r\n4\r\n");
    EXPECT_EQ(tableSetField(t, 1, 2, cp("две\r\nстроки")), 1);
    EXPECT_EQ(cp1251ToUtf8(textResult), "две  строки");
    EXPECT_EQ(tableSetField(t, 1, 3, "x\ty"), 1);          // a TAB cannot split the field
    EXPECT_EQ(tableSetField(t, 2, 3, "z"), 1);             // a short row gets its fields
    EXPECT_EQ(tableSetField(t, 1, 1, "longer value"), 1);  // the line grows
    EXPECT_EQ(tableSetField(t, 0, 2, "B"), 1);             // the header
    EXPECT_EQ(textOf(t), "a\tB\tc\r\nlonger value\tдве  строки\tx y\r\n4\t\tz\r\n");
    EXPECT_TRUE(boxes().empty());
    struct Case {
        int r, c;
        const char* message;
    } cases[] = {
        {1, 0, "Колонка не может быть нулевой в таблице "},
        {-1, 1, "Номер строки меньше нуля. Таблица: "},
        {3, 1, "Номер строки больше чем количество строк в таблице "},
        {1, 4, "Номер колонки больше чем количество колонок!"},
    };
    for (const Case& c : cases) {
        clearBoxes();
        EXPECT_EQ(tableSetField(t, c.r, c.c, "q"), 0);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text.rfind(c.message, 0), 0u) << boxes()[0].text;
    }
    EXPECT_EQ(textOf(t), "a\tB\tc\r\nlonger value\tдве  строки\tx y\r\n4\t\tz\r\n");
    EXPECT_EQ(tableSetNumber(t, 2, 2, -15), 1);
    EXPECT_EQ(field(t, 2, 2), "-15");
}

TEST(TableEditing, ManyEditsKeepEveryLine) {
    freshInterpreter();
    DataTable& t = *makeTableRecord(0, 1);
    tableNewColumns(t, 3);
    tableNewRows(t, 2000);
    for (int pass = 0; pass < 5; ++pass)
        for (int r = 1; r <= 2000; ++r)
            tableSetField(t, r, 1 + r % 3,
                          std::string(static_cast<std::size_t>(1 + (r * 7 + pass * 13) % 700), 'a' + pass));
    for (int r = 1; r <= 2000; ++r)
        ASSERT_EQ(field(t, r, 1 + r % 3), std::string(static_cast<std::size_t>(1 + (r * 7 + 4 * 13) % 700), 'e'));
    EXPECT_LE(t.deadBytes, t.store.size() / 2 + (1u << 20));
}

TEST(TableEditing, AnUnendedLastLineBecomesARowBeforeANewOne) {
    freshInterpreter();
    DataTable& t = tableOf(1, "a\tb\r\n1\t2");
    EXPECT_EQ(t.rows, 0);
    EXPECT_EQ(tableNewRow(t), 1);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(textOf(t), "a\tb\r\n1\t2\r\n\t\r\n");
    DataTable& h = tableOf(2, "a\tb");
    tableNewRow(h);
    EXPECT_EQ(textOf(h), "a\tb\r\n\t\r\n");
}

TEST(TableEditing, RemovingRows) {
    freshInterpreter();
    DataTable& t = tableOf(1, "h\r\n1\r\n2\r\n3\r\n");
    EXPECT_EQ(tableRemoveRow(t, 4), 0);
    EXPECT_EQ(tableRemoveRow(t, -1), 0);
    EXPECT_EQ(tableRemoveRow(t, 2), 1);
    EXPECT_EQ(textOf(t), "h\r\n1\r\n3\r\n");
    EXPECT_EQ(tableRemoveRow(t, 0), 1);  // the first row serves as the header
    EXPECT_EQ(t.rows, 1);
    EXPECT_EQ(field(t, 0, 1), "1");
    EXPECT_EQ(tableRemoveRow(t, 1), 1);
    EXPECT_EQ(tableRemoveRow(t, 0), 1);  // the last line: no table any more
    EXPECT_FALSE(t.hasText());
    EXPECT_EQ(t.columns, 0);
}

TEST(TableEditing, LoadAppendsTheRowsOfAnotherTableByPosition) {
    freshInterpreter();
    DataTable& t = tableOf(1, "a\tb\tc\r\n1\t2\t3\r\n");
    DataTable& o = tableOf(2, "x\ty\r\nп\t4,5\r\nq\t\r\n");
    tableLoadFrom(t, o);
    EXPECT_EQ(textOf(t), "a\tb\tc\r\n1\t2\t3\r\nп\t4.5\t\r\nq\t\t\r\n");
    tableLoadFrom(t, t);  // itself: the rows it had, once
    EXPECT_EQ(t.rows, 6);
    EXPECT_TRUE(boxes().empty()) << boxTexts();
}

TEST(TableViews, AViewReadsAndWritesItsSource) {
    freshInterpreter();
    DataTable& s = tableOf(1, "k\tv\r\n1\ta\r\n2\tb\r\n3\tc\r\n");
    DataTable& v = *makeTableRecord(0, 2);
    v.isView = true;
    v.source = 1;
    v.viewRows = {0, 3, 1};
    v.rows = 2;
    EXPECT_EQ(field(v, 1, 2), "c");
    EXPECT_EQ(field(v, 0, 2), "v");
    EXPECT_EQ(columnCount(v), 2);
    tableSetField(v, 2, 2, "A");
    EXPECT_EQ(field(s, 1, 2), "A");
    EXPECT_EQ(tableNewRow(v), 1);  // the row goes to the source, and is the view's
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(v.rows, 3);
    tableSetField(v, 3, 1, "4");
    EXPECT_EQ(field(s, 4, 1), "4");
    tableNewColumn(v, "w");
    EXPECT_EQ(columnCount(v), 3);
    EXPECT_EQ(field(s, 0, 3), "w");
    EXPECT_EQ(tableRemoveRow(v, 1), 1);  // from the view only
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(field(v, 1, 2), "A");
    EXPECT_EQ(textOf(v), "k\tv\tw\r\n1\tA\t\r\n4\t\t\r\n");  // a view is saved as its rows
    // The source loses rows: the view's rows that are gone are reported.
    tableFromText(s, "k\tv\r\n");
    clearBoxes();
    EXPECT_EQ(field(v, 1, 1), "<report>");
    EXPECT_EQ(tableGetNumber(v, 1, 1), 0);
}

}  // namespace
