/*
 * Inserts a score and its date text into the shared table, moving the lower rows down one place.
 */
#include "records/high_scores.h"

#include <utility>

namespace zor {

void RecordHighScore(Module1& shared, const DateTime& now) {
    // The date is read before the time.
    std::string when = date_text(now);
    when += " ";
    when += time_text(now);
    EnterHighScoreRow(shared, shared.Score[0], std::move(when));
}

void EnterHighScoreRow(Module1& shared, int32_t points, std::string when) {
    for (int i = 0; i <= 4; ++i) {
        if (shared.HighScore[i] > points) continue;
        // Copies from the bottom up so that no row is overwritten before it has moved; index 5
        // receives the old index 4.
        for (int j = 4; j >= i; --j) {
            shared.HighScore[j + 1] = shared.HighScore[j];
            shared.HighScoreWhen[j + 1] = shared.HighScoreWhen[j];
        }
        shared.HighScore[i] = points;
        shared.HighScoreWhen[i] = std::move(when);
        return;
    }
}

}  // namespace zor
