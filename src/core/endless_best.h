// The endless stage's record: the best wave reached, stored under "EndlessBest". A stored value
// that is no wave a run can reach (below 1, above kEndlessBestMax, or not an integer: the store
// reads that as missing) counts as none, and the next result replaces it.
#pragma once

#include <string>

namespace game {

inline constexpr const char* kEndlessBestKey = "EndlessBest";
// Far past any run: the waves grow until wave 40 is out of reach of a good player.
inline constexpr int kEndlessBestMax = 1000;

// The best wave reached so far, or 0 when none is stored (or the stored one is damaged).
int EndlessBest();
// Stores `wave` when it beats the best (or replaces a damaged one); true when it was stored.
bool RecordEndlessWave(int wave);
// "最佳：第 12 波", or the line for a player who has not played it yet.
std::string EndlessBestText(int best);

}  // namespace game
