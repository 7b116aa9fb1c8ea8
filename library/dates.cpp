// Dates and periods (see dates.h) and the date operations.
#include "library/dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/numbers.h"

namespace tivar {
namespace {

// Reads, computes and writes dates as day, month and year fields. The operations at the end turn
// argument text into fields with readDate, hand them to the calendar functions and return text or
// a number. Day counting goes through dayNumber and back through dateOfDayNumber; month and year
// steps change the fields and then let normalizeDate shorten a day that is too late. Fields are
// stored in 16 bits, so sums are made in wider integers and wrapped at the end. Every fourth year
// is leap, except in weekdayName, which goes by the Gregorian rule.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    // C++ division cuts towards zero, so an inexact quotient of unlike signs is one too high: -1 /
    // 4 gives 0 and is lowered to -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For a positive b the result lies in 0..b-1: floorMod(-1, 12) is 11, where % would give -1.
long long floorMod(long long a, long long b) { return a - floorDiv(a, b) * b; }

// The clamping and carrying of normalizeDate on wide fields.
void normalizeParts(int& day, int& month, long long& year) {
    if (day > 31) day = 31;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) day = 30;
    if (month == 2) {
        int length = isLeapYear(static_cast<int>(floorMod(year, 4))) ? 29 : 28;
        if (day > length) day = length;
    }
    // Month 13 is the only one carried; it arises when monthsBetween steps past December. Other
    // months outside 1..12 are left alone.
    if (month == 13) {
        month = 1;
        ++year;
    }
}

std::string printed(const char* format, int a, int b, int c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// The genitive goes with a day number, the nominative names a month alone; the space after each
// name is part of it, and callers add none.
const char* const kGenitiveMonths[12] = {"января ", "февраля ", "марта ",    "апреля ",  "мая ",    "июня ",
                                         "июля ",   "августа ", "сентября ", "октября ", "ноября ", "декабря "};
const char* const kNominativeMonths[12] = {"Январь ", "Февраль ", "Март ",     "Апрель ",  "Май ",    "Июнь ",
                                           "Июль ",   "Август ",  "Сентябрь ", "Октябрь ", "Ноябрь ", "Декабрь "};

}  // namespace

// 1900 counts as leap here. dayNumber and dateOfDayNumber build in the same rule as 1461 days in
// four years, so none of the three can change alone.
bool isLeapYear(int year) { return year % 4 == 0; }

int monthLength(int month, int year) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

CalendarDate readDate(std::string_view text) {
    CalendarDate d;
    int digits = 0;
    d.day = wrap16(readDateField(text, 0, 2));
    d.month = wrap16(readDateField(text, 3, 2));
    int year = readDateField(text, 6, 4, &digits);
    // Two-digit years («23») are years of this century; a year written in
    // full keeps its value.
    if (digits < 4 && year < 1924) year += 2000;
    d.year = wrap16(year);
    return d;
}

const std::string& longDateStyle() {
    static const std::string s = cp("ДДД ММММ ГГГГ");
    return s;
}

const std::string& shortDateStyle() {
    static const std::string s = cp("ДДД.ММ.ГГ");
    return s;
}

std::string writeDate(const CalendarDate& d, std::string_view style) {
    if (equalsNoCase(style, longDateStyle())) {
        std::string out = printed("%02d ", d.day, 0, 0);
        if (d.month >= 1 && d.month <= 12) out += cp(kGenitiveMonths[d.month - 1]);
        out += printed("%04d", d.year, 0, 0);
        out += cp(" года");
        return out;
    }
    if (equalsNoCase(style, shortDateStyle())) return printed("%02d.%02d.%02d", d.day, d.month, d.year - 2000);
    return printed("%02d.%02d.%04d", d.day, d.month, d.year);
}

void normalizeDate(CalendarDate& d) {
    int day = d.day, month = d.month;
    long long year = d.year;
    normalizeParts(day, month, year);
    d.day = wrap16(day);
    d.month = wrap16(month);
    d.year = wrap16(year);
}

long long dayNumber(const CalendarDate& d) {
    long long y = d.year, m = d.month;
    // January and February count as the last months of the year before, which puts the leap day at
    // the year's end. 1 January 2000 becomes y = 1999, m = 14, and the sum is 730134 + 428 + 1 +
    // 1720982 = 2451545.
    if (m == 1 || m == 2) {
        y -= 1;
        m += 13;
    } else {
        m += 1;
    }
    // floor(365.25 y) + floor(30.6 m) + d + 1720982, in exact integers.
    return floorDiv(1461 * y, 4) + floorDiv(306 * m, 10) + d.day + 1720982;
}

CalendarDate dateOfDayNumber(long long n) {
    // Day number of 1 January of year y.
    auto newYear = [](long long y) { return floorDiv(1461 * (y - 1), 4) + 1721411; };
    // Only an estimate, which the two loops put right: for 2451545 it gives 1999, and the second
    // loop moves on to 2000, whose New Year is that very day.
    long long y = floorDiv((n - 1721411) * 4, 1461) + 1;
    while (newYear(y) > n) --y;
    while (newYear(y + 1) <= n) ++y;
    int ordinal = static_cast<int>(n - newYear(y)) + 1;
    int leapYear = static_cast<int>(floorMod(y, 4));  // same leap rule, small value
    int month = 1;
    while (month < 12 && ordinal > monthLength(month, leapYear)) ordinal -= monthLength(month++, leapYear);
    CalendarDate d;
    d.day = wrap16(ordinal);
    d.month = wrap16(month);
    d.year = wrap16(y);
    return d;
}

// No clamping is needed, as a day number leads to a real date. An impossible day counts on: 31
// April is taken as 1 May.
CalendarDate addDays(const CalendarDate& d, long long n) { return dateOfDayNumber(dayNumber(d) + n); }

CalendarDate addMonths(const CalendarDate& d, long long n) {
    long long month = d.month, year = d.year;
    // A month outside 1..12 only counts up (or down) without carry, in 16
    // bits, until it reaches December (or January); from there on the steps
    // are those of the calendar and are counted at once.
    if (n > 0) {
        long long steps = n;
        if (month < 1 || month > 12) {
            // Steps left until the count reaches December, going round the 16-bit range if it has
            // to: 12 from month 0, but 65534 from month 14.
            long long toDecember = floorMod(12 - month, 65536);
            if (steps <= toDecember) {
                month = wrap16(month + steps);
                steps = 0;
            } else {
                steps -= toDecember;
                month = 12;
            }
        }
        if (steps > 0) {
            // Months counted from 0 make the carry a plain division: November plus 3 gives t = 13,
            // so one year on and month 2.
            long long t = month - 1 + steps;
            year += floorDiv(t, 12);
            month = floorMod(t, 12) + 1;
        }
    } else if (n < 0) {
        long long steps = -n;
        if (month < 1 || month > 12) {
            long long toJanuary = floorMod(month - 1, 65536);
            if (steps <= toJanuary) {
                month = wrap16(month - steps);
                steps = 0;
            } else {
                steps -= toJanuary;
                month = 1;
            }
        }
        if (steps > 0) {
            // Here t can be negative: January less 1 gives -1, and the floored division makes it
            // December of the year before.
            long long t = month - 1 - steps;
            year += floorDiv(t, 12);
            month = floorMod(t, 12) + 1;
        }
    }
    CalendarDate r{d.day, wrap16(month), wrap16(year)};
    // Shortens the day for the new month, so 31.01.2023 plus one month is 28.02.2023; it runs for
    // n = 0 too.
    normalizeDate(r);
    return r;
}

CalendarDate addYears(const CalendarDate& d, long long n) {
    CalendarDate r{d.day, d.month, wrap16(d.year + n)};
    normalizeDate(r);
    return r;
}

int monthsBetween(const CalendarDate& a, const CalendarDate& b) {
    // The steps keep a wide year, so that the count ends even next to the
    // end of the 16-bit range; a month outside 1..12 counts up in 16 bits
    // until month 13 carries it into the next year.
    int day = a.day, month = a.month;
    long long year = a.year;
    int count = 0;
    // Steps from a one month at a time until the date passes b; when the first step already does,
    // the result is 0. A shortened day stays short: from 31.01.2023 the steps are 28.02 and 28.03,
    // so 28.03.2023 is two months away.
    for (;;) {
        month = wrap16(month + 1);
        normalizeParts(day, month, year);
        bool later = year != b.year ? year > b.year : month != b.month ? month > b.month : day > b.day;
        if (later) return count;
        ++count;
    }
}

int yearsBetween(const CalendarDate& a, const CalendarDate& b) {
    // Positive when a is the later date, the other way round from monthsBetween. For a =
    // 01.03.2024 and b = 15.06.2020 the difference 4 drops to 3, as the fourth year isn't
    // complete.
    int r = a.year - b.year;
    if (r > 0 && (a.month < b.month || (a.month == b.month && a.day < b.day))) --r;
    // The earlier date first: the same whole years, negative.
    if (r < 0 && (a.month > b.month || (a.month == b.month && a.day > b.day))) ++r;
    return r;
}

namespace {

// Month 0 keeps the month. Ends of periods pass day 31 and let normalizeDate cut it to the month's
// length.
CalendarDate bounded(CalendarDate d, int day, int month) {
    d.day = wrap16(day);
    if (month != 0) d.month = wrap16(month);
    normalizeDate(d);
    return d;
}

bool realMonth(int m) { return m >= 1 && m <= 12; }
int quarterOf(int m) { return (m - 1) / 3; }

}  // namespace

CalendarDate monthBegin(const CalendarDate& d) { return bounded(d, 1, 0); }
CalendarDate monthEnd(const CalendarDate& d) { return bounded(d, 31, 0); }
CalendarDate quarterBegin(const CalendarDate& d) {
    // May is in quarter 1 counting from 0, so the month becomes 1 × 3 + 1 = 4. A month outside
    // 1..12 has no quarter and stays.
    return bounded(d, 1, realMonth(d.month) ? quarterOf(d.month) * 3 + 1 : 0);
}
CalendarDate quarterEnd(const CalendarDate& d) {
    return bounded(d, 31, realMonth(d.month) ? quarterOf(d.month) * 3 + 3 : 0);
}
CalendarDate yearBegin(const CalendarDate& d) { return bounded(d, 1, 1); }
CalendarDate yearEnd(const CalendarDate& d) { return bounded(d, 31, 12); }

std::string weekdayName(const CalendarDate& d, int language) {
    static const char* const russian[7] = {"воскресенье", "понедельник", "вторник", "среда",
                                           "четверг",     "пятница",     "суббота"};
    static const char* const english[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    int y = d.year, m = d.month, day = d.day;
    if (y < 1 || m < 1 || m > 12 || day < 1) return {};
    // Stricter than isLeapYear: 29.02.1900 gets no weekday.
    bool gregorianLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int length = m == 2 ? (gregorianLeap ? 29 : 28) : monthLength(m, y);
    if (day > length) return {};
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February are counted with the year before, so a leap day tells only from March
    // on. 1 January 2000 gives 1999 + 499 - 19 + 4 + 0 + 1 = 2484, remainder 6, Saturday.
    if (m < 3) --y;
    int weekday = (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + day) % 7;  // 0 = Sunday
    return language == kEnglish ? std::string(english[weekday]) : cp(russian[weekday]);
}

std::string periodName(std::string_view date1, std::string_view date2) {
    CalendarDate first = readDate(date1), last = readDate(date2);
    std::string year = printed("%d", last.year, 0, 0);
    // Compares the argument with the text writeDate would produce, so a date spelled otherwise
    // matches no named period and ends in the joined form.
    auto same = [](std::string_view text, const CalendarDate& d) { return text == writeDate(d); };
    if (realMonth(first.month)) {
        if (same(date1, monthBegin(first)) && same(date2, monthEnd(first)))
            return cp(kNominativeMonths[first.month - 1]) + year + cp(" года");
        if (same(date1, quarterBegin(first)) && same(date2, quarterEnd(first)))
            return printed("%d", quarterOf(first.month) + 1, 0, 0) + cp(" квартал ") + year + cp(" года");
    }
    // Covers periods from 1 January to the end of a quarter: 01.01.2024 to 30.09.2024 is named as
    // nine months. An end in March has no name here.
    if (same(date1, yearBegin(first)) && same(date2, quarterEnd(last))) {
        if (last.month == 6) return cp("1 полугодие ") + year + cp(" года");
        if (last.month == 9) return cp("9 месяцев ") + year + cp(" года");
        if (last.month == 12) return year + cp(" год");
    }
    std::string out;
    out.reserve(date1.size() + 1 + date2.size());
    out.append(date1).append("-").append(date2);
    return out;
}

LocalClock readLocalClock() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so both belong to one moment.
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    LocalClock c;
    if (const std::tm* t = std::localtime(&seconds)) {
        c.year = t->tm_year + 1900;
        c.month = t->tm_mon + 1;
        c.day = t->tm_mday;
        c.hour = t->tm_hour;
        c.minute = t->tm_min;
        c.second = t->tm_sec;
    }
    c.millisecond = static_cast<int>(floorMod(ms, 1000));
    return c;
}

double secondsSinceMidnight(const LocalClock& c) {
    return c.hour * 3600.0 + c.minute * 60.0 + c.second + c.millisecond / 1000.0;
}

std::string writeClockTime(const LocalClock& c) { return printed("%02d:%02d:%02d", c.hour, c.minute, c.second); }

// --- the operations ----------------------------------------------------------

namespace {

CalendarDate argDate(int i) { return readDate(argText(i)); }
long long argInteger(int i) { return toInt32Low(argNumber(i)); }
int returnDate(const CalendarDate& d) { return returnText(writeDate(d)); }

int opAddDay() { return returnDate(addDays(argDate(1), argInteger(2))); }
int opAddMonth() { return returnDate(addMonths(argDate(1), argInteger(2))); }
int opAddYear() { return returnDate(addYears(argDate(1), argInteger(2))); }
int opDiffDays() { return returnNumber(static_cast<double>(dayNumber(argDate(2)) - dayNumber(argDate(1)))); }
int opDiffMonths() { return returnNumber(monthsBetween(argDate(1), argDate(2))); }
int opDiffYears() { return returnNumber(yearsBetween(argDate(1), argDate(2))); }

int opIsDate() {
    // The numbers are taken as day, month and year without clamping, so 31, 2, 2024 stays 31
    // February.
    CalendarDate d{wrap16(argInteger(1)), wrap16(argInteger(2)), wrap16(argInteger(3))};
    return returnDate(d);
}

int opDayOfWeek() { return returnText(weekdayName(argDate(1), languageMode)); }
int opYear() { return returnNumber(argDate(1).year); }
int opMonthOfYear() { return returnNumber(argDate(1).month); }

int opToday() {
    LocalClock c = readLocalClock();
    return returnDate(CalendarDate{wrap16(c.day), wrap16(c.month), wrap16(c.year)});
}

int opTimer() { return returnNumber(secondsSinceMidnight(readLocalClock())); }
int opNow() { return returnText(writeClockTime(readLocalClock())); }

int opMonthBegin() { return returnDate(monthBegin(argDate(1))); }
int opMonthEnd() { return returnDate(monthEnd(argDate(1))); }
int opQuarterBegin() { return returnDate(quarterBegin(argDate(1))); }
int opQuarterEnd() { return returnDate(quarterEnd(argDate(1))); }
int opYearBegin() { return returnDate(yearBegin(argDate(1))); }
int opYearEnd() { return returnDate(yearEnd(argDate(1))); }

int opPeriodToString() {
    std::string_view a = argText(1), b = argText(2);
    // The 1 is the hyphen of the joined form; the length is checked before that text is built.
    if (a.size() + 1 + b.size() > kSlotTextLimit) return reportText(cp("Слишком длинная строка. "));
    return returnText(periodName(a, b));
}

int opDate() { return returnDate(argDate(1)); }

}  // namespace

void installDateHandlers(OperationHandler* table, ModuleDispatcher*) {
    table[Op::AddDay] = &opAddDay;
    table[Op::AddMonth] = &opAddMonth;
    table[Op::AddYear] = &opAddYear;
    table[Op::DiffDays] = &opDiffDays;
    table[Op::DiffMonths] = &opDiffMonths;
    table[Op::DiffYears] = &opDiffYears;
    table[Op::IsDate] = &opIsDate;
    table[Op::DayOfWeek] = &opDayOfWeek;
    table[Op::Year] = &opYear;
    table[Op::MonthOfYear] = &opMonthOfYear;
    table[Op::Today] = &opToday;
    table[Op::Timer] = &opTimer;
    table[Op::MonthBegin] = &opMonthBegin;
    table[Op::MonthEnd] = &opMonthEnd;
    table[Op::PeriodToString] = &opPeriodToString;
    table[Op::QuarterBegin] = &opQuarterBegin;
    table[Op::QuarterEnd] = &opQuarterEnd;
    table[Op::YearBegin] = &opYearBegin;
    table[Op::YearEnd] = &opYearEnd;
    table[Op::Date] = &opDate;
    table[Op::Now] = &opNow;
}

}  // namespace tivar
