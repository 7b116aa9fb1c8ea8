// Dates and periods: reading and writing date texts, the day number and its
// inverse, month and year arithmetic, bounds, period names, weekdays and the
// clock operations.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/numbers.h"
#include "library/dates.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

// An argument: a date text (UTF-8) or a number.
struct A {
    A(const char* t) : text(t) {}
    A(double n) : isNumber(true), number(n) {}
    A(int n) : isNumber(true), number(n) {}
    bool isNumber = false;
    std::string text;
    double number = 0;
};

struct Case {
    int op;
    std::vector<A> args;
    const char* text;  // expected text, or nullptr for a number
    double number = 0;
};

CalendarDate date(int d, int m, int y) { return CalendarDate{wrap16(d), wrap16(m), wrap16(y)}; }

class DatesTest : public ::testing::Test {
protected:
    void SetUp() override { start(kRussian); }
    void start(int mode) {
        test::freshInterpreter(mode);
        installDateHandlers(operationTable, dispatcherTable);
    }
    int call(int op, const std::vector<A>& args) {
        for (const A& a : args) a.isNumber ? test::pushNumber(a.number) : test::pushText(a.text);
        return test::callOperation(op);
    }
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string what = "op " + std::to_string(c.op) + " (" +
                               (c.args.empty() ? std::string() : c.args[0].isNumber ? std::to_string(c.args[0].number) : c.args[0].text) +
                               (c.args.size() > 1 ? "; " + (c.args[1].isNumber ? std::to_string(c.args[1].number) : c.args[1].text) : "") + ")";
            int code = call(c.op, c.args);
            if (c.text) {
                EXPECT_EQ(code, rc::kText) << what;
                EXPECT_EQ(test::topText(), c.text) << what;
            } else {
                EXPECT_EQ(code, rc::kNumber) << what;
                EXPECT_EQ(test::topNumber(), c.number) << what;
            }
            valueStack.top = 0;
        }
        EXPECT_TRUE(test::boxes().empty());
    }
};

TEST_F(DatesTest, DayArithmetic) {
    check({
        {Op::AddDay, {"31.12.2000", 0}, "31.12.2000"},
        {Op::AddDay, {"31.12.2000", 1}, "01.01.2001"},
        {Op::AddDay, {"28.02.2024", 1}, "29.02.2024"},
        {Op::AddDay, {"01.03.2023", -1}, "28.02.2023"},
        {Op::AddDay, {"28.02.2100", 1}, "29.02.2100"},  // every fourth year is a leap year
        {Op::AddDay, {"28.02.1900", 1}, "29.02.1900"},
        {Op::AddDay, {"01.01.2023", 365}, "01.01.2024"},
        {Op::AddDay, {"01.01.2024", 366}, "01.01.2025"},
        {Op::AddDay, {"05.03.23", 0}, "05.03.2023"},
        {Op::AddDay, {"15.05.2023", 2.9}, "17.05.2023"},     // n truncated
        {Op::AddDay, {"15.05.2023", -2.9}, "13.05.2023"},
        {Op::AddDay, {"15.05.2023", 1e300}, "15.05.2023"},   // beyond 64 bits: 0
        {Op::AddDay, {"00.01.2023", 0}, "31.12.2022"},       // read fields are not checked
        {Op::DiffDays, {"01.01.2023", "01.03.2023"}, nullptr, 59},
        {Op::DiffDays, {"01.03.2023", "01.01.2023"}, nullptr, -59},
        {Op::DiffDays, {"01.01.2000", "01.01.2100"}, nullptr, 36525},
        {Op::DiffDays, {"05.03.23", "05.03.2023"}, nullptr, 0},
    });
}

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

TEST_F(DatesTest, MonthAndYearArithmetic) {
    check({
        {Op::AddMonth, {"31.01.2023", 1}, "28.02.2023"},
        {Op::AddMonth, {"31.01.2023", 2}, "31.03.2023"},
        {Op::AddMonth, {"31.01.2024", 1}, "29.02.2024"},
        {Op::AddMonth, {"29.01.2023", 1}, "28.02.2023"},
        {Op::AddMonth, {"31.12.2023", 2}, "29.02.2024"},
        {Op::AddMonth, {"15.01.2023", -1}, "15.12.2022"},
        {Op::AddMonth, {"31.03.2023", -1}, "28.02.2023"},
        {Op::AddMonth, {"31.05.2023", 1}, "30.06.2023"},
        {Op::AddMonth, {"15.06.2023", -24}, "15.06.2021"},
        {Op::AddMonth, {"15.06.2023", 120000}, "15.06.12023"},
        {Op::AddMonth, {"15.06.2023", 2147483647}, "15.01.-19822"},  // at once, the year wraps
        {Op::AddYear, {"29.02.2024", 1}, "28.02.2025"},
        {Op::AddYear, {"29.02.2024", 4}, "29.02.2028"},
        {Op::AddYear, {"31.12.2023", -23}, "31.12.2000"},
        {Op::DiffMonths, {"15.01.2023", "15.02.2023"}, nullptr, 1},
        {Op::DiffMonths, {"15.01.2023", "14.02.2023"}, nullptr, 0},
        {Op::DiffMonths, {"31.01.2023", "30.03.2023"}, nullptr, 2},  // 28.02 stays clamped: 28.03
        {Op::DiffMonths, {"31.01.2023", "28.02.2023"}, nullptr, 1},
        {Op::DiffMonths, {"15.02.2023", "15.01.2023"}, nullptr, 0},
        {Op::DiffMonths, {"01.01.2000", "01.01.2023"}, nullptr, 276},
        {Op::DiffYears, {"01.06.2023", "02.06.2000"}, nullptr, 22},
        {Op::DiffYears, {"01.06.2023", "01.06.2000"}, nullptr, 23},
        {Op::DiffYears, {"01.06.2023", "01.01.2023"}, nullptr, 0},
        {Op::DiffYears, {"02.06.2000", "01.06.2023"}, nullptr, -22},  // the same span, negative
        {Op::DiffYears, {"01.01.2000", "01.06.2023"}, nullptr, -23},
        {Op::DiffYears, {"01.12.2000", "01.06.2001"}, nullptr, 0},
    });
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

TEST_F(DatesTest, ReadingAndBuildingDates) {
    check({
        {Op::Year, {"05.03.23"}, nullptr, 2023},
        {Op::Year, {"05.03.1923"}, nullptr, 1923},  // a year written in full keeps its value
        {Op::Year, {"05.03.1924"}, nullptr, 1924},
        {Op::Year, {"05.03.0023"}, nullptr, 23},
        {Op::Year, {"05.03.-1"}, nullptr, 1999},
        {Op::Year, {"05.03.100"}, nullptr, 2100},
        {Op::Year, {"05.03.2023 12:00"}, nullptr, 2023},
        {Op::MonthOfYear, {"05.03.2023"}, nullptr, 3},
        {Op::MonthOfYear, {"05.ab.2023"}, nullptr, 0},
        {Op::Date, {"05.03.23"}, "05.03.2023"},
        {Op::Date, {"05.03.1923"}, "05.03.1923"},
        {Op::Date, {"5.3.2023"}, "05.00.2023"},  // read by position
        {Op::Date, {""}, "00.00.2000"},
        {Op::Date, {"abcdefghijklmnop"}, "00.00.2000"},
        {Op::IsDate, {5, 3, 23}, "05.03.0023"},
        {Op::IsDate, {31, 2, 2023}, "31.02.2023"},
        {Op::IsDate, {70000, 1, 2023}, "4464.01.2023"},  // 16 bits
        {Op::IsDate, {1, 1, -5}, "01.01.-005"},
    });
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
    struct { CalendarDate in, out; } cases[] = {
        {date(45, 1, 2023), date(31, 1, 2023)},  {date(31, 4, 2023), date(30, 4, 2023)},
        {date(31, 11, 2023), date(30, 11, 2023)}, {date(30, 2, 2023), date(28, 2, 2023)},
        {date(30, 2, 2024), date(29, 2, 2024)},  {date(40, 13, 2023), date(31, 1, 2024)},
        {date(0, 0, 2023), date(0, 0, 2023)},    {date(5, 14, 2023), date(5, 14, 2023)},
        {date(31, 13, 32767), date(31, 1, -32768)},
    };
    for (auto& c : cases) {
        CalendarDate d = c.in;
        normalizeDate(d);
        EXPECT_EQ(d, c.out) << c.in.day << "." << c.in.month << "." << c.in.year;
    }
}

TEST_F(DatesTest, BoundsOfMonthsQuartersAndYears) {
    check({
        {Op::MonthBegin, {"17.08.2023"}, "01.08.2023"},
        {Op::MonthEnd, {"10.02.2024"}, "29.02.2024"},
        {Op::MonthEnd, {"10.02.2023"}, "28.02.2023"},
        {Op::MonthEnd, {"01.04.2023"}, "30.04.2023"},
        {Op::MonthEnd, {"01.12.2023"}, "31.12.2023"},
        {Op::QuarterBegin, {"10.05.2023"}, "01.04.2023"},
        {Op::QuarterBegin, {"31.12.2023"}, "01.10.2023"},
        {Op::QuarterEnd, {"10.05.2023"}, "30.06.2023"},
        {Op::QuarterEnd, {"01.01.2023"}, "31.03.2023"},
        {Op::QuarterEnd, {"10.08.2023"}, "30.09.2023"},
        {Op::QuarterEnd, {"10.11.2023"}, "31.12.2023"},
        {Op::QuarterEnd, {"10.15.2023"}, "31.15.2023"},  // a month outside 1..12 stays
        {Op::YearBegin, {"17.08.23"}, "01.01.2023"},
        {Op::YearEnd, {"17.08.2023"}, "31.12.2023"},
    });
}

TEST_F(DatesTest, PeriodNames) {
    check({
        {Op::PeriodToString, {"01.01.2023", "31.03.2023"}, "1 квартал 2023 года"},
        {Op::PeriodToString, {"01.10.2023", "31.12.2023"}, "4 квартал 2023 года"},
        {Op::PeriodToString, {"01.01.2023", "31.12.2023"}, "2023 год"},
        {Op::PeriodToString, {"01.01.2023", "30.06.2023"}, "1 полугодие 2023 года"},
        {Op::PeriodToString, {"01.01.2023", "30.09.2023"}, "9 месяцев 2023 года"},
        {Op::PeriodToString, {"01.04.2023", "30.04.2023"}, "Апрель 2023 года"},
        {Op::PeriodToString, {"01.02.2024", "29.02.2024"}, "Февраль 2024 года"},
        {Op::PeriodToString, {"01.03.1923", "31.03.1923"}, "Март 1923 года"},
        {Op::PeriodToString, {"05.01.2023", "31.01.2023"}, "05.01.2023-31.01.2023"},
        {Op::PeriodToString, {"01.02.2023", "15.02.2023"}, "01.02.2023-15.02.2023"},
        {Op::PeriodToString, {"01.01.23", "31.01.23"}, "01.01.23-31.01.23"},  // not DateTexts
        // From 1 January to the end of March of another year: no name.
        {Op::PeriodToString, {"01.01.2022", "31.03.2023"}, "01.01.2022-31.03.2023"},
        {Op::PeriodToString, {"01.00.2023", "31.00.2023"}, "01.00.2023-31.00.2023"},
    });
}

TEST_F(DatesTest, PeriodLongerThanATextIsReported) {
    std::string half(70000, '1');
    EXPECT_EQ(call(Op::PeriodToString, {half.c_str(), half.c_str()}), rc::kNone);
    ASSERT_EQ(test::boxes().size(), 1u);
    EXPECT_NE(test::boxes()[0].text.find("Слишком длинная строка."), std::string::npos);
    EXPECT_EQ(valueStack.top, 2);  // no result
}

TEST_F(DatesTest, WeekdayInTheProgramsLanguage) {
    check({
        {Op::DayOfWeek, {"01.01.2000"}, "суббота"},
        {Op::DayOfWeek, {"22.12.2025"}, "понедельник"},
        {Op::DayOfWeek, {"28.12.2025"}, "воскресенье"},
        {Op::DayOfWeek, {"01.01.1800"}, "среда"},
        {Op::DayOfWeek, {"29.02.2000"}, "вторник"},
        {Op::DayOfWeek, {"29.02.2100"}, ""},  // not a day of the Gregorian calendar
        {Op::DayOfWeek, {"00.01.2023"}, ""},
        {Op::DayOfWeek, {"31.04.2023"}, ""},
        {Op::DayOfWeek, {"01.13.2023"}, ""},
    });
    start(kEnglish);
    check({
        {Op::DayOfWeek, {"01.01.2000"}, "Saturday"},
        {Op::DayOfWeek, {"17.03.2023"}, "Friday"},
    });
}

TEST_F(DatesTest, Clock) {
    EXPECT_EQ(secondsSinceMidnight(LocalClock{2023, 3, 5, 23, 59, 59, 999}), 86399.999);
    EXPECT_EQ(writeClockTime(LocalClock{2023, 3, 5, 1, 2, 3, 0}), "01:02:03");

    LocalClock before = readLocalClock();
    ASSERT_EQ(call(Op::Today, {}), rc::kText);
    std::string today = test::topText();
    ASSERT_EQ(call(Op::Now, {}), rc::kText);
    std::string now = test::topText();
    ASSERT_EQ(call(Op::Timer, {}), rc::kNumber);
    double timer = test::topNumber();
    LocalClock after = readLocalClock();
    if (before.day != after.day) GTEST_SKIP() << "midnight passed";

    EXPECT_EQ(today, writeDate(date(before.day, before.month, before.year)));
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    EXPECT_EQ(now[5], ':');
    int nowSeconds = std::stoi(now.substr(0, 2)) * 3600 + std::stoi(now.substr(3, 2)) * 60 + std::stoi(now.substr(6, 2));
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
        {"05.03.2023", "20230305"}, {"05.03.23", "20230305"},  // eight characters: the year plus 2000
        {"5.3.2023", "20230005"},   {"05.03.202", "00000305"},  // by position; other lengths have year 0
    };
    for (const Key& k : keys) {
        std::string text = k.text;
        dateKey(text);
        EXPECT_EQ(text, k.key) << k.text;
    }
}

}  // namespace
}  // namespace tivar
