// One row of a stage's wave table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/loading/reflect.h"

namespace game {
using namespace lg;

enum class ZombieType : int32_t { Zombie1 = 0, Zombie2 = 1, Zombie3 = 2, Zombie4 = 3, Zombie5 = 4 };

struct Wave {
  struct Data {
    ZombieType zombieType = ZombieType::Zombie1;
    uint32_t count = 0;
    static void Describe(RecordBuilder<Data>& r) {
      r.field("zombieType", &Data::zombieType);
      r.field("count", &Data::count);
    }
  };

  bool isLargeWave = false;  // lead-in and a flag on the progress bar
  float percentage = 0;      // released once progress / playTime reaches it
  std::vector<Data> zombieData;

  static void Describe(RecordBuilder<Wave>& r) {
    r.field("isLargeWave", &Wave::isLargeWave);
    r.field("percentage", &Wave::percentage);
    r.field("zombieData", &Wave::zombieData);
  }
};

}  // namespace game
