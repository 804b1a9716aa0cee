#include "records/high_scores.h"

namespace zor {

void RecordHighScore(Module1& shared, const DateTime& now) {
    for (int i = 0; i <= 4; ++i) {
        if (shared.HighScore[i] > shared.Score[0]) continue;
        for (int j = 4; j >= i; --j) {
            shared.HighScore[j + 1] = shared.HighScore[j];
            shared.HighScoreWhen[j + 1] = shared.HighScoreWhen[j];
        }
        shared.HighScore[i] = shared.Score[0];
        // The date is read before the time.
        std::string when = date_text(now);
        when += " ";
        when += time_text(now);
        shared.HighScoreWhen[i] = std::move(when);
        return;
    }
}

}  // namespace zor
