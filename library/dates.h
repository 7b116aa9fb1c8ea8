// Dates and periods. The language has no date type: a date is a text
// «ДД.ММ.ГГГГ» (two-digit day, point, two-digit month, point, four-digit
// year). These helpers read and write such texts and do the calendar
// arithmetic; the date operations, "Формат", the data table and the
// spreadsheet all use them.
//
// The calendar is the simple one of the language: every year divisible by 4
// is a leap year. DayNumber runs through it without gaps and equals the
// Julian Day Number from 1 March 1900 to 28 February 2100.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/symbols.h"

namespace tivar {

// Day, month and year, each a signed 16-bit value (wider values wrap).
struct CalendarDate {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
};

inline bool operator==(const CalendarDate& a, const CalendarDate& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

// The low 16 bits of v as a signed value.
inline std::int16_t wrap16(long long v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v)));
}

bool isLeapYear(int year);
// Days of `month` (1..12) in `year`; 0 for a month outside 1..12.
int monthLength(int month, int year);

// Reads a date text by position: the day from characters 1-2, the month
// from 4-5, the year from 7-10, each as a decimal integer (leading blanks, a
// sign, digits; 0 when there are none) read from exactly those characters
// (fewer when the text ends before). A year written with fewer than four
// digits that is below 1924 means that year plus 2000 («05.03.23» is 2023);
// a four-digit year is kept («05.03.1923» is 1923).
CalendarDate readDate(std::string_view text);

// The two named styles of writeDate (CP1251), compared without regard to case.
const std::string& longDateStyle();   // "ДДД ММММ ГГГГ": «05 марта 2023 года»
const std::string& shortDateStyle();  // "ДДД.ММ.ГГ": «05.03.23»

// Writes a date in `style`: the long style, the short style (year - 2000 in
// two digits or more), or, for any other style, the standard «05.03.2023».
std::string writeDate(const CalendarDate& d, std::string_view style = {});

// Day above 31 becomes 31; in April, June, September and November a day
// above 30 becomes 30; in February a day above its length becomes the
// length; then month 13 becomes January of the next year. Nothing else is
// changed (a day or month of 0 stays).
void normalizeDate(CalendarDate& d);

// The day number of a date (any fields, no check).
long long dayNumber(const CalendarDate& d);
// The date whose day number is n (the year wraps to 16 bits beyond them).
CalendarDate dateOfDayNumber(long long n);

// Calendar arithmetic on dates (n may be negative).
CalendarDate addDays(const CalendarDate& d, long long n);
// Steps the month n times (December to January of the next year and back)
// keeping the day, then normalizes once: 31.01 plus one month is 28.02.
CalendarDate addMonths(const CalendarDate& d, long long n);
CalendarDate addYears(const CalendarDate& d, long long n);

// Whole months from a to b: how many single month steps from a (each one
// normalized) stay not later than b; 0 when b is before a.
int monthsBetween(const CalendarDate& a, const CalendarDate& b);
// Whole years from b to a: positive when a is the later date.
int yearsBetween(const CalendarDate& a, const CalendarDate& b);

// Bounds of the month, quarter and year of a date (a month outside 1..12 is
// left as it is), normalized.
CalendarDate monthBegin(const CalendarDate& d);
CalendarDate monthEnd(const CalendarDate& d);
CalendarDate quarterBegin(const CalendarDate& d);
CalendarDate quarterEnd(const CalendarDate& d);
CalendarDate yearBegin(const CalendarDate& d);
CalendarDate yearEnd(const CalendarDate& d);

// The full name of the day of the week of a date of the Gregorian calendar,
// in the program's language (CP1251: «понедельник» or «Monday»); empty for
// a date that does not exist in that calendar (month 13, day 0, 31.04,
// 29.02.2100) or a year below 1.
std::string weekdayName(const CalendarDate& d, int language);

// The name of the period from date1 to date2 (CP1251): «Март 2023 года»,
// «1 квартал 2023 года», «1 полугодие 2023 года», «9 месяцев 2023 года»,
// «2023 год», or else «date1-date2».
std::string periodName(std::string_view date1, std::string_view date2);

// The local date and time, read in one place.
struct LocalClock {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
LocalClock readLocalClock();
// Seconds since local midnight, with milliseconds.
double secondsSinceMidnight(const LocalClock& c);
// "%02d:%02d:%02d" of hours, minutes and seconds.
std::string writeClockTime(const LocalClock& c);

// Registers the date operations (68-86, 103, 127).
void installDateHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

}  // namespace tivar
