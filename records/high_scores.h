// The five-row high-score table: a finished match offers player 0's points.
#pragma once

#include <cstdint>
#include <string>

#include "module1/module1.h"
#include "platform/os/date_time.h"

namespace zor {

// Enters Score(0) above the first row it reaches or equals; row 5 takes the row pushed out.
// At most one row changes; a score below all five changes nothing.
void RecordHighScore(Module1& shared, const DateTime& now);

// The same rule for a row that comes with its own date text.
void EnterHighScoreRow(Module1& shared, int32_t points, std::string when);

}  // namespace zor
