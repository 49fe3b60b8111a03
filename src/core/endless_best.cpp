/*
 * Reads and raises one stored integer, with the same bounds on both sides so that a written wave
 * can be read back.
 */
#include "core/endless_best.h"

#include "platform/storage/store.h"

namespace game {
using lg::PlayerPrefs;

int EndlessBest() { return PlayerPrefs::GetInt(kEndlessBestKey, 0, 1, kEndlessBestMax); }

bool RecordEndlessWave(int wave) {
  // With 12 stored, a wave of 12 returns false and 13 is written.
  if (wave < 1 || wave > kEndlessBestMax || wave <= EndlessBest()) return false;
  PlayerPrefs::SetInt(kEndlessBestKey, wave);
  return true;
}

std::string EndlessBestText(int best) {
  if (best < 1) return "尚未挑战";
  return "最佳：第 " + std::to_string(best) + " 波";
}

}  // namespace game
