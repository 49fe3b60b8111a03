// One row of the zombie almanac, the text resource "zombiedata": {"zombieInfos": [{"ID",
// "NAME", "HP", "SPEED", "DESC"}, …]}, one row a zombie kind in the order the almanac shows
// them. ID is the kind's template name ("zombie_basic"); the rest is text shown as stored.
#pragma once

#include <string>
#include <vector>

#include "platform/loading/reflect.h"

namespace game {
using namespace lg;

struct ZombieInfo {
  std::string ID;
  std::string NAME;
  std::string HP;     // hit points, armour included
  std::string SPEED;  // in words: how it walks, and how that changes
  std::string DESC;   // how it plays and what beats it

  static void Describe(RecordBuilder<ZombieInfo>& r) {
    r.field("ID", &ZombieInfo::ID);
    r.field("NAME", &ZombieInfo::NAME);
    r.field("HP", &ZombieInfo::HP);
    r.field("SPEED", &ZombieInfo::SPEED);
    r.field("DESC", &ZombieInfo::DESC);
  }
};

struct ZombieInfoArray {
  std::vector<ZombieInfo> zombieInfos;

  static void Describe(RecordBuilder<ZombieInfoArray>& r) {
    r.field("zombieInfos", &ZombieInfoArray::zombieInfos);
  }
};

}  // namespace game
