// The five-row high-score table: a finished match offers player 0's points.
#pragma once

#include "module1/module1.h"
#include "platform/os/date_time.h"

namespace zor {

// Enters Score(0) above the first row it reaches or equals; row 5 takes the row pushed out.
// At most one row changes; a score below all five changes nothing.
void RecordHighScore(Module1& shared, const DateTime& now);

}  // namespace zor
