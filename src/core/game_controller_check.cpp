// The stage values a GameController checks when its scene loads, so that a bad stage stops the
// load with one line instead of stalling or breaking in the middle of play.
#include <string>

#include "core/game_controller.h"
#include "core/stage_map.h"

namespace game {

void GameController::CheckValues(const ValueCheck& check) const {
  check.Require(playTime > 0, "playTime", playTime, "must be above 0");
  check.Require(WayFrom >= 0 && WayFrom < StageMap::ROW_MAX, "WayFrom", WayFrom,
                "must be a row from 0 to 4");
  check.Require(WayTo > WayFrom && WayTo <= StageMap::ROW_MAX, "WayTo", WayTo,
                "must be above WayFrom and at most 5 (one past the last row)");
  if (inDay) check.Require(sunInterval > 0, "sunInterval", sunInterval, "must be above 0");
  const Prefab* templates[] = {Zombie1, Zombie2, Zombie3, Zombie4, Zombie5};
  for (size_t i = 0; i < waves.size(); ++i) {
    const std::string wave = "waves[" + std::to_string(i) + "]";
    const float p = waves[i].percentage;
    check.Require(p >= 0 && p <= 1, wave + ".percentage", p, "must be from 0 to 1");
    for (size_t k = 0; k < waves[i].zombieData.size(); ++k) {
      const Wave::Data& entry = waves[i].zombieData[k];
      // A type outside 0 to 4 is left to the spawner, which ends the waves with an error.
      const auto type = static_cast<int32_t>(entry.zombieType);
      if (entry.count == 0 || type < 0 || type > 4) continue;
      check.Require(templates[type] != nullptr,
                    wave + ".zombieData[" + std::to_string(k) + "].zombieType", type,
                    "must name a template slot that is set (Zombie" + std::to_string(type + 1) +
                        " is empty)");
    }
  }
}

}  // namespace game
