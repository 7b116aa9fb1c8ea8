// Dates below what a program sees: the day number and its inverse over
// thousands of years, month steps against single steps, months outside the
// calendar, date styles, the clamping of fields, and the clock operations.
// The date built-ins as programs call them are held by the program tests
// dates.v and dates_english.v.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/numbers.h"
#include "library/dates.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

CalendarDate date(int d, int m, int y) { return CalendarDate{wrap16(d), wrap16(m), wrap16(y)}; }

class DatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshInterpreter(kRussian);
        installDateHandlers(operationTable, dispatcherTable);
    }
    // Calls an operation without arguments.
    int call(int op) { return test::callOperation(op); }
};

// The inverse of the day number exactly as the calendar rule writes it in
// floating point, as a reference for the integer version.
CalendarDate referenceDateOf(long long n) {
    long long y = static_cast<long long>(std::floor(n / 365.25)) - 4712;
    long long o = static_cast<long long>(std::trunc(n - (y + 4712) * 365.25 + 14));
    long long length = y % 4 == 0 ? 366 : 365;
    if (o > length) {
        o -= length;
        ++y;
    }
    int m = 1;
    while (o > monthLength(m, static_cast<int>(y))) o -= monthLength(m++, static_cast<int>(y));
    return date(static_cast<int>(o), m, static_cast<int>(y));
}

TEST(DayNumber, MatchesJulianDaysAndInvertsExactly) {
    EXPECT_EQ(dayNumber(date(1, 1, 2000)), 2451545);
    EXPECT_EQ(dayNumber(date(1, 3, 1900)), 2415080);
    EXPECT_EQ(dayNumber(date(28, 2, 2100)), 2488128);
    // Every day of years -1000..4000 follows the previous one and comes back.
    long long previous = dayNumber(date(31, 12, -1001));
    for (int y = -1000; y <= 4000; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= monthLength(m, y); ++d) {
                CalendarDate c = date(d, m, y);
                long long n = dayNumber(c);
                ASSERT_EQ(n, previous + 1) << d << "." << m << "." << y;
                ASSERT_EQ(dateOfDayNumber(n), c) << n;
                if (y > 0) {
                    ASSERT_EQ(referenceDateOf(n), c) << n;
                }
                previous = n;
            }
        }
    }
    // Far beyond the 16-bit years the year wraps but the day and month hold.
    CalendarDate far = dateOfDayNumber(dayNumber(date(15, 6, 2023)) + 4000000000LL);
    CalendarDate back = addDays(far, -4000000000LL);
    EXPECT_GE(far.month, 1);
    EXPECT_LE(far.month, 12);
    EXPECT_EQ(back.day, 15);
    EXPECT_EQ(back.month, 6);
}

// Month arithmetic by single steps, as the rule reads, for comparison.
CalendarDate steppedMonths(CalendarDate d, int n) {
    for (int i = 0; i < (n < 0 ? -n : n); ++i) {
        if (n > 0 && d.month == 12) {
            d.month = 1;
            d.year = wrap16(d.year + 1);
        } else if (n < 0 && d.month == 1) {
            d.month = 12;
            d.year = wrap16(d.year - 1);
        } else {
            d.month = wrap16(d.month + (n > 0 ? 1 : -1));
        }
    }
    normalizeDate(d);
    return d;
}

TEST(AddMonths, CountedStepsAgreeWithSingleSteps) {
    // The counted steps agree with single steps, also from months outside
    // 1..12, which only count up or down until they reach the calendar's.
    for (int m : {1, 2, 6, 11, 12, 0, -3, 13, 45}) {
        for (int day : {1, 29, 30, 31}) {
            for (int n = -40; n <= 40; ++n) {
                CalendarDate d = date(day, m, 2023);
                ASSERT_EQ(addMonths(d, n), steppedMonths(d, n)) << day << "." << m << " " << n;
            }
        }
    }
    CalendarDate thirteen = date(10, 13, 2023);
    EXPECT_EQ(addMonths(thirteen, 65536), steppedMonths(thirteen, 65536));
}

TEST(MonthsBetween, EndsAtTheEdgesOfTheYearRange) {
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(monthsBetween(date(1, 1, -32768), date(31, 12, 32767)), 65536 * 12 - 1);
    EXPECT_EQ(monthsBetween(date(31, 12, 32767), date(31, 12, 32767)), 0);
    // A month outside 1..12 counts up in 16 bits until month 13 carries it.
    EXPECT_EQ(monthsBetween(date(1, 14, 2023), date(1, 5, 2023)), 0);  // month 15 is later
    EXPECT_EQ(monthsBetween(date(1, 14, 2023), date(1, 1, 2024)), 65535);
    EXPECT_EQ(monthsBetween(date(1, 14, 2023), date(1, 6, 2025)), 65535 + 17);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST(WriteDate, Styles) {
    CalendarDate d = date(5, 3, 2023);
    EXPECT_EQ(test::u8(writeDate(d, cp("ДДД ММММ ГГГГ"))), "05 марта 2023 года");
    EXPECT_EQ(test::u8(writeDate(d, cp("ддд мммм гггг"))), "05 марта 2023 года");
    EXPECT_EQ(test::u8(writeDate(date(1, 12, 999), cp("ДДД ММММ ГГГГ"))), "01 декабря 0999 года");
    EXPECT_EQ(test::u8(writeDate(date(5, 13, 2023), cp("ДДД ММММ ГГГГ"))), "05 2023 года");
    EXPECT_EQ(writeDate(d, cp("ДДД.ММ.ГГ")), "05.03.23");
    EXPECT_EQ(writeDate(date(5, 3, 1999), cp("ддд.мм.гг")), "05.03.-1");
    EXPECT_EQ(writeDate(d, cp("Д")), "05.03.2023");
    EXPECT_EQ(writeDate(date(-32768, -32768, -32768)), "-32768.-32768.-32768");
    // The short style reads back for the years it can hold.
    for (int y = 1924; y <= 2999; ++y) {
        CalendarDate c = date(28, 2, y);
        ASSERT_EQ(readDate(writeDate(c, cp("ДДД.ММ.ГГ"))), c) << y;
        ASSERT_EQ(readDate(writeDate(c)), c) << y;
    }
}

TEST(NormalizeDate, ClampsAndCarries) {
    struct {
        CalendarDate in, out;
    } cases[] = {
        {date(45, 1, 2023), date(31, 1, 2023)},     {date(31, 4, 2023), date(30, 4, 2023)},
        {date(31, 11, 2023), date(30, 11, 2023)},   {date(30, 2, 2023), date(28, 2, 2023)},
        {date(30, 2, 2024), date(29, 2, 2024)},     {date(40, 13, 2023), date(31, 1, 2024)},
        {date(0, 0, 2023), date(0, 0, 2023)},       {date(5, 14, 2023), date(5, 14, 2023)},
        {date(31, 13, 32767), date(31, 1, -32768)},
    };
    for (auto& c : cases) {
        CalendarDate d = c.in;
        normalizeDate(d);
        EXPECT_EQ(d, c.out) << c.in.day << "." << c.in.month << "." << c.in.year;
    }
}

TEST_F(DatesTest, Clock) {
    EXPECT_EQ(secondsSinceMidnight(LocalClock{2023, 3, 5, 23, 59, 59, 999}), 86399.999);
    EXPECT_EQ(writeClockTime(LocalClock{2023, 3, 5, 1, 2, 3, 0}), "01:02:03");

    LocalClock before = readLocalClock();
    ASSERT_EQ(call(Op::Today), 3);
    std::string today = test::topText();
    ASSERT_EQ(call(Op::Now), 3);
    std::string now = test::topText();
    ASSERT_EQ(call(Op::Timer), 2);
    double timer = test::topNumber();
    LocalClock after = readLocalClock();
    if (before.day != after.day) GTEST_SKIP() << "midnight passed";

    EXPECT_EQ(today, writeDate(date(before.day, before.month, before.year)));
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    EXPECT_EQ(now[5], ':');
    int nowSeconds =
        std::stoi(now.substr(0, 2)) * 3600 + std::stoi(now.substr(3, 2)) * 60 + std::stoi(now.substr(6, 2));
    EXPECT_GE(nowSeconds, before.hour * 3600 + before.minute * 60 + before.second);
    EXPECT_GE(timer, secondsSinceMidnight(before));
    EXPECT_LE(timer, secondsSinceMidnight(after));
    EXPECT_LT(timer, 86400.0);
}

// The fields of a date text, read by position as atoi reads them, and the
// DateKey built from them.
TEST(DateFields, ReadByPositionAndKeyed) {
    struct Field {
        const char* text;
        std::size_t from, len;
        int value, digits;
    } fields[] = {
        {"05.03.2023", 0, 2, 5, 2},  {"05.03.2023", 6, 4, 2023, 4}, {" 5.03.2023", 0, 2, 5, 1},
        {"05.-3.2023", 3, 2, -3, 1}, {"05.+3.2023", 3, 2, 3, 1},    {"05.ab.2023", 3, 2, 0, 0},
        {"05.03.23", 6, 4, 23, 2},   {"05.03", 6, 4, 0, 0},         {"05.03.2023", 6, 2, 20, 2},
    };
    for (const Field& f : fields) {
        int digits = -1;
        EXPECT_EQ(readDateField(f.text, f.from, f.len, &digits), f.value) << f.text << " at " << f.from;
        EXPECT_EQ(digits, f.digits) << f.text << " at " << f.from;
    }
    struct Key {
        const char* text;
        const char* key;
    } keys[] = {
        {"05.03.2023", "20230305"},
        {"05.03.23", "20230305"},  // eight characters: the year plus 2000
        {"5.3.2023", "20230005"},
        {"05.03.202", "00000305"},  // by position; other lengths have year 0
    };
    for (const Key& k : keys) {
        std::string text = k.text;
        dateKey(text);
        EXPECT_EQ(text, k.key) << k.text;
    }
}

}  // namespace
}  // namespace tivar
