/*
 * Formats, parses and shifts calendar moments by way of a day count from 1970-01-01. add_seconds
 * flattens a moment into seconds and converts it back, and parse_date_time uses the same round
 * trip to refuse days that do not exist. Only local_now reads the system's time; the rest is plain
 * arithmetic that knows no time zone or daylight saving.
 */
#include "platform/os/date_time.h"

#include <cstdio>
#include <ctime>

#include "platform/os/local_calendar.h"

namespace zor {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before. 2000-03-01 gives era 5 and doe 0, hence day 11017.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days, so that day 1460 still falls in year 3 rather than
    // opening year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

std::string date_text(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
    return buf;
}

std::string time_text(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

bool parse_date_time(const std::string& text, DateTime& out) {
    DateTime t;
    char tail = 0;
    // The extra %c catches trailing text: "2026/12/20 9:05:07x" fills seven fields, not six.
    if (std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6)
        return false;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    // A day past the month's end rolls over: 2026/02/30 comes back as 2026/03/02 and so differs
    // from what was read.
    int y, m, d;
    civil_from_days(
        days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)), y, m,
        d);
    if (y != t.year || m != t.month || d != t.day) return false;  // 2026/02/30 and the like
    out = t;
    return true;
}

DateTime add_seconds(const DateTime& t, int64_t seconds) {
    int64_t total =
        days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) *
            86400 +
        t.hour * 3600 + t.minute * 60 + t.second + seconds;
    // Rounds down, so that rest stays within 0 to 86399: a total of -1 gives day -1 and 23:59:59.
    int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    int64_t rest = total - days * 86400;
    DateTime r;
    civil_from_days(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest / 60 % 60);
    r.second = static_cast<int>(rest % 60);
    return r;
}

DateTime local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    local_calendar(now, tm);
    DateTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

}  // namespace zor
