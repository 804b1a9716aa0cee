// The date-and-time texts of the high-score table: "2026/12/20" and "9:05:07".
#pragma once

#include <cstdint>
#include <string>

namespace zor {

struct DateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

std::string date_text(const DateTime& t);
std::string time_text(const DateTime& t);

// "YYYY/MM/DD HH:MM:SS" (the hour may have one digit); false when it is not a real moment.
bool parse_date_time(const std::string& text, DateTime& out);

// t moved on by whole seconds, across days, months and years.
DateTime add_seconds(const DateTime& t, int64_t seconds);

DateTime local_now();

}  // namespace zor
