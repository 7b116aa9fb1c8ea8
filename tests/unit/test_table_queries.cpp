// Aggregates, sorting, collapsing and the row-identifier index of the data
// table. Queries, views, the search for a value, the least value, a column
// into an array and rows by their codes as programs call them are held by
// the program test table_queries.v.
#include <gtest/gtest.h>

#include <random>

#include "core/member_call.h"
#include "core/numbers.h"
#include "core/values.h"
#include "table/aggregates.h"
#include "table/queries.h"
#include "table/sorting.h"
#include "tests/unit/table_support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// The identifiers (column 1) of the rows in their visible order.
std::string idsOf(DataTable& t) {
    std::string s;
    for (int r = 1; r <= t.rows; ++r) s += (r > 1 ? " " : "") + field(t, r, 1);
    return s;
}

TEST(TableAggregates, SumsAndExtremes) {
    freshInterpreter();
    struct Case {
        const char* values;
        double sum, max, min;
    } cases[] = {
        {"-3\r\n-5\r\n", -8, 0, -5},   {"4\r\n7\r\n", 11, 7, 0}, {"1,5\r\n2\r\n", 3.5, 2, 0}, {"", 0, 0, 0},
        {"x\r\n2.5\r\n", 2.5, 2.5, 0},
    };
    for (const Case& c : cases) {
        DataTable& t = tableOf(1, std::string("h\r\n") + c.values);
        EXPECT_EQ(tableColumnSum(t, 1), c.sum) << c.values;
        EXPECT_EQ(tableColumnMax(t, 1), c.max) << c.values;
        EXPECT_EQ(tableColumnMin(t, 1), c.min) << c.values;
    }
}

TEST(TableSorting, ByNumbersTextsAndDates) {
    freshInterpreter();
    DataTable& n = tableOf(1, "id\tv\r\nA\t10\r\nB\t9\r\nC\t10\r\n");
    tableSort(n, 2, cp("Число"));
    EXPECT_EQ(idsOf(n), "B A C");
    DataTable& s = tableOf(2, "id\tv\r\n1\tb\r\n2\tA\r\n3\ta\r\n");
    tableSort(s, 2, cp("Строка"));
    EXPECT_EQ(idsOf(s), "2 3 1");
    DataTable& d = tableOf(3, "id\tv\r\n1\t05.03.2023\r\n2\t31.12.22\r\n3\t01.01.2020\r\n4\t5\r\n");
    tableSort(d, 2, cp("Дата"));
    EXPECT_EQ(idsOf(d), "4 3 2 1");
    tableSort(d, 2, "Never");  // no such kind: nothing changes
    EXPECT_EQ(idsOf(d), "4 3 2 1");
    EXPECT_TRUE(boxes().empty()) << boxTexts();
}

// The repeated-pass sort the table's sort stands for: passes that swap
// neighbours whose keys are out of order, until a pass swaps none.
template <typename Key, typename Greater>
std::vector<int> repeatedPassSort(std::vector<std::pair<Key, int>> records, Greater greater) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 1; i < records.size(); ++i)
            if (greater(records[i - 1].first, records[i].first)) {
                std::swap(records[i - 1], records[i]);
                swapped = true;
            }
    }
    std::vector<int> order;
    for (auto& r : records) order.push_back(r.second);
    return order;
}

TEST(TableSorting, StableAndEqualToTheRepeatedPassSort) {
    std::mt19937 random(7);
    const char* words[] = {"б", "А", "а", "Ёж", "ель",    "Ель",    "10",  "9",
                           "",  "b", "B", "-",  "яблоко", "Яблоко", "1,5", "1.5"};
    for (int round = 0; round < 30; ++round) {
        freshInterpreter();
        int rows = 1 + static_cast<int>(random() % 60);
        std::string text = "id\tnum\tword\tdate\r\n";
        for (int r = 1; r <= rows; ++r) {
            char date[16];
            std::snprintf(date, sizeof date, random() % 2 ? "%02d.%02d.%04d" : "%02d.%02d.%02d",
                          static_cast<int>(1 + random() % 3), static_cast<int>(1 + random() % 2),
                          static_cast<int>(random() % 2 ? 2020 + random() % 2 : 20 + random() % 2));
            text += std::to_string(r) + "\t" + std::to_string(static_cast<int>(random() % 5) - 2) +
                    (random() % 3 ? "" : ",5") + "\t" + words[random() % 16] + "\t" + date + "\r\n";
        }
        DataTable& t = tableOf(1, text);
        // Sorted twice, on different columns: the second keeps the first's order among equals.
        for (int pass = 0; pass < 3; ++pass) {
            int column = 2 + static_cast<int>(random() % 3);
            const char* kind = column == 2 ? "Число" : column == 3 ? "Строка" : "Дата";
            std::vector<int> want;
            if (column == 3) {
                std::vector<std::pair<std::string, int>> records;
                for (int r = 1; r <= rows; ++r) records.push_back({cp(field(t, r, 3)), std::stoi(field(t, r, 1))});
                want = repeatedPassSort(
                    records, [](const std::string& a, const std::string& b) { return compareAlphabetic(a, b) > 0; });
            } else {
                std::vector<std::pair<double, int>> records;
                for (int r = 1; r <= rows; ++r) {
                    double key = tableGetNumber(t, r, column);
                    if (column == 4) {
                        std::string k = cp(field(t, r, 4));
                        dateKey(k);
                        key = integerOfText(k);
                    }
                    records.push_back({key, std::stoi(field(t, r, 1))});
                }
                want = repeatedPassSort(records, [](double a, double b) { return a > b; });
            }
            tableSort(t, column, cp(kind));
            std::string wanted;
            for (std::size_t i = 0; i < want.size(); ++i) wanted += (i ? " " : "") + std::to_string(want[i]);
            ASSERT_EQ(idsOf(t), wanted) << "round " << round << ", pass " << pass << ", " << kind;
        }
    }
}

TEST(TableSorting, LongKeysAndSeveralColumns) {
    freshInterpreter();
    std::string same(40, 'x');
    DataTable& t = tableOf(
        1, "id\ta\tb\r\n1\t" + same + "b\tz\r\n2\t" + same + "a\ty\r\n3\tk\t05.03.2023\r\n4\tk\t01.01.2020\r\n");
    tableSort(t, 2, cp("Строка"));
    EXPECT_EQ(idsOf(t), "3 4 2 1");  // keys are compared whole
    tableSortByColumns(t, "2;3");
    EXPECT_EQ(idsOf(t), "4 3 2 1");  // dates in their DateKeys
    EXPECT_EQ(t.columnList, (std::vector<int>{2, 3}));
    EXPECT_TRUE(boxes().empty()) << boxTexts();
}

TEST(TableSorting, EditsAndRowsOfASortedTable) {
    freshInterpreter();
    DataTable& t = tableOf(1, "id\tv\r\n1\t30\r\n2\t10\r\n3\t20\r\n");
    tableSort(t, 2, cp("Число"));
    tableSetField(t, 1, 2, "15");                                  // the first row in the sorted order
    EXPECT_EQ(textOf(t), "id\tv\r\n1\t30\r\n2\t15\r\n3\t20\r\n");  // the text stays in file order
    tableNewRow(t);                                                // a new row is appended, unsorted
    tableSetField(t, 4, 1, "4");
    EXPECT_EQ(idsOf(t), "2 3 1 4");
    EXPECT_EQ(tableRemoveRow(t, 2), 1);  // the visible second row
    EXPECT_EQ(idsOf(t), "2 1 4");
    EXPECT_EQ(textOf(t), "id\tv\r\n1\t30\r\n2\t15\r\n4\t\r\n");
    tableRemoveRow(t, 0);  // row "1" becomes the header
    EXPECT_EQ(idsOf(t), "2 4");
}

TEST(TableCollapse, GroupsKeepOneRowWithTheSums) {
    freshInterpreter();
    DataTable& a = tableOf(1, "k\tv\r\nx\t1\r\ny\t5\r\nx\t2\r\nx\t4\r\n");
    tableCollapse(a, "1", "2");
    EXPECT_EQ(textOf(a), "k\tv\r\nx\t7\r\ny\t5\r\n");
    DataTable& b = tableOf(2, "k\tv\r\nx\t1\r\nx\t2\r\nx\t4\r\n");
    tableCollapse(b, "1", "2");
    EXPECT_EQ(textOf(b), "k\tv\r\nx\t7\r\n");
    DataTable& one = tableOf(3, "k\tv\r\nx\t1\r\n");
    tableCollapse(one, "1", "2");  // one row: nothing happens
    EXPECT_EQ(textOf(one), "k\tv\r\nx\t1\r\n");
    EXPECT_TRUE(boxes().empty()) << boxTexts();
}

TEST(TableCollapse, TheRowKeptIsTheFirstRecordOfItsGroupAfterTheSort) {
    freshInterpreter();
    // Five records or fewer are sorted by selection, which is not stable:
    // of the two «B» rows the second comes first.
    DataTable& t = tableOf(1, "k\tv\tnote\r\nB\t1\tfirst\r\nB\t2\tsecond\r\nA\t5\tthird\r\n");
    tableCollapse(t, "1", "2");
    EXPECT_EQ(textOf(t), "k\tv\tnote\r\nB\t3\tsecond\r\nA\t5\tthird\r\n");
    // Groups by two columns, sums of two, keys without regard to case.
    DataTable& u = tableOf(2, "a\tb\ts\tt\r\nx\t1\t1,5\t1\r\nX\t1\t2\t2\r\nx\t2\t3\t3\r\n");
    tableCollapse(u, "1;2", "3;4");
    EXPECT_EQ(textOf(u), "a\tb\ts\tt\r\nx\t1\t3.5\t3\r\nx\t2\t3\t3\r\n");
}

// The collapse as its steps say, with every running sum written into the
// text and read back from it.
std::string literalCollapse(DataTable& t, const std::vector<int>& groups, const std::vector<int>& sums) {
    int n = t.rows;
    std::vector<std::string> keys(static_cast<std::size_t>(n) + 1);
    for (int r = 1; r <= n; ++r)
        for (int g : groups) keys[static_cast<std::size_t>(r)] += collationKey(cp(field(t, r, g)) + "~");
    std::vector<std::int32_t> rec(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) rec[static_cast<std::size_t>(i)] = i;
    collapseSort(rec, keys);
    std::vector<char> removed(static_cast<std::size_t>(n) + 1, 0);
    for (int first = 1; first <= n;) {
        int p = first + 1;
        int keep = rec[static_cast<std::size_t>(first)];
        for (; p <= n &&
               keys[static_cast<std::size_t>(rec[static_cast<std::size_t>(p)])] == keys[static_cast<std::size_t>(keep)];
             ++p) {
            for (int s : sums) {
                double v = tableGetNumber(t, keep, s) + tableGetNumber(t, rec[static_cast<std::size_t>(p)], s);
                tableSetField(t, keep, s, formatNumber(v));
            }
            removed[static_cast<std::size_t>(rec[static_cast<std::size_t>(p)])] = 1;
        }
        first = p;
    }
    removeRows(t, removed);
    return textOf(t);
}

TEST(TableCollapse, SumsAreTheSumsWrittenOneByOne) {
    std::mt19937 random(99);
    const char* amounts[] = {"0.1", "0.2", "1/3", "2,5", "1e16", "-7", "x", "1234567.123456789", "0.3333333333"};
    for (int round = 0; round < 40; ++round) {
        freshInterpreter();
        int rows = 2 + static_cast<int>(random() % 40);
        std::string text = "g\ts\tu\r\n";
        for (int r = 1; r <= rows; ++r) {
            std::string a = amounts[random() % 9];
            if (a == "1/3") a = formatNumber(1.0 / 3 * (1 + random() % 5));
            text += std::string(1, "aAbB"[random() % 4]) + "\t" + a + "\t" + std::to_string(r) + "\r\n";
        }
        DataTable& t = tableOf(1, text);
        DataTable& reference = tableOf(2, text);
        std::vector<int> sums = random() % 2 ? std::vector<int>{2} : std::vector<int>{2, 3, 2};
        std::string list = sums.size() == 1 ? "2" : "2;3;2";
        tableCollapse(t, "1", list);
        ASSERT_EQ(textOf(t), literalCollapse(reference, {1}, sums)) << text;
    }
}

TEST(TableCollapse, ASortedTableCollapsesInItsVisibleOrder) {
    freshInterpreter();
    DataTable& t = tableOf(1, "k\tv\tid\r\nx\t1\t1\r\ny\t5\t2\r\nx\t2\t3\r\nz\t4\t4\r\n");
    tableSort(t, 3, cp("Строка"));
    tableSort(t, 2, cp("Число"));  // visible: 1 3 4 2
    tableCollapse(t, "1", "2");
    // x keeps its first row in the visible order (id 1) with the sum; the
    // rows that stay keep their sorted order.
    std::string order;
    for (int r = 1; r <= t.rows; ++r) order += field(t, r, 3) + ":" + field(t, r, 2) + " ";
    EXPECT_EQ(order, "1:3 4:4 2:5 ");
    EXPECT_EQ(textOf(t), "k\tv\tid\r\nx\t3\t1\r\ny\t5\t2\r\nz\t4\t4\r\n");
}

TEST(TableCollapse, ABadColumnIsReportedOnce) {
    freshInterpreter();
    DataTable& t = tableOf(1, "k\tv\r\nx\t1\r\nx\t2\r\n");
    EXPECT_EQ(tableCollapse(t, "1", "5"), -1);
    EXPECT_EQ(tableCollapse(t, "0", "2"), -1);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(t.rows, 2);
}

TEST(TableIdentifiers, SparseAndStoppingIdentifiers) {
    freshInterpreter();
    DataTable& t = tableOf(1, "id\tv\r\n2000000000\ta\r\n3\tb\r\n0\tc\r\n4\td\r\n");
    EXPECT_EQ(rowOfId(t, 2000000000), 1);
    EXPECT_EQ(rowOfId(t, 3), 2);
    EXPECT_EQ(rowOfId(t, 4), 0);  // the index ends at the row without an identifier
    EXPECT_EQ(t.highestId, 2000000000);
}

}  // namespace
