// The stage values a GameController checks when its scene loads, so that a bad stage stops the
// load with one line instead of stalling or breaking in the middle of play.
#include <cstdint>
#include <string>

#include "core/game_controller.h"
#include "core/stage_map.h"

namespace game {

namespace {
// Far above any real stage (ours release at most 64 zombies in 10 waves), and low enough that
// a stage can never ask for more zombies than a phone holds. The README's stage-data section
// gives them too.
constexpr size_t kMaxWaves = 1000;
constexpr uint32_t kMaxZombiesPerEntry = 10000;
constexpr uint64_t kMaxZombiesPerStage = 20000;
}  // namespace

void GameController::CheckValues(const ValueCheck& check) const {
  check.Require(playTime > 0, "playTime", playTime, "must be above 0");
  check.Require(WayFrom >= 0 && WayFrom < StageMap::ROW_MAX, "WayFrom", WayFrom,
                "must be a row from 0 to 4");
  check.Require(WayTo > WayFrom && WayTo <= StageMap::ROW_MAX, "WayTo", WayTo,
                "must be above WayFrom and at most 5 (one past the last row)");
  if (inDay) check.Require(sunInterval > 0, "sunInterval", sunInterval, "must be above 0");
  const Prefab* templates[] = {Zombie1, Zombie2, Zombie3, Zombie4, Zombie5};
  check.Require(waves.size() <= kMaxWaves, "waves", waves.size(),
                "must hold at most " + std::to_string(kMaxWaves) + " waves");
  uint64_t total = 0;
  for (size_t i = 0; i < waves.size(); ++i) {
    const std::string wave = "waves[" + std::to_string(i) + "]";
    const float p = waves[i].percentage;
    check.Require(p >= 0 && p <= 1, wave + ".percentage", p, "must be from 0 to 1");
    for (size_t k = 0; k < waves[i].zombieData.size(); ++k) {
      const Wave::Data& entry = waves[i].zombieData[k];
      const std::string field = wave + ".zombieData[" + std::to_string(k) + "]";
      const auto type = static_cast<int32_t>(entry.zombieType);
      check.Require(type >= 0 && type <= 4, field + ".zombieType", type,
                    "must be a template slot from 0 to 4 (Zombie1 to Zombie5)");
      check.Require(entry.count <= kMaxZombiesPerEntry, field + ".count", entry.count,
                    "must be at most " + std::to_string(kMaxZombiesPerEntry));
      total += entry.count;
      check.Require(total <= kMaxZombiesPerStage, field + ".count", entry.count,
                    "brings the stage's zombies past " + std::to_string(kMaxZombiesPerStage));
      if (entry.count == 0) continue;
      check.Require(templates[type] != nullptr, field + ".zombieType", type,
                    "must name a template slot that is set (Zombie" + std::to_string(type + 1) +
                        " is empty)");
    }
  }
}

}  // namespace game
