// The zombie almanac on the real map: opened from the plant almanac's board, a tile shows its
// kind, and the back key closes the zombie board before the plant almanac.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "front_end_support.h"

namespace e2e {
namespace {

// The object at a path of names from a root object, in a dump.
const json* AtPath(const json& snap, std::initializer_list<std::string_view> path) {
  const json* at = nullptr;
  for (std::string_view name : path) {
    const json* next = nullptr;
    for (const auto& o : snap["objects"]) {
      if (o["name"] == name && (at ? o["parent"] == (*at)["id"] : o["parent"].is_null())) {
        next = &o;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

std::string ShownName(const json& snap) {
  const json* o = AtPath(snap, {"Canvas", "ZombieAlmanac", "bg", "txt_name"});
  const json* text = o ? ComponentOf(*o, "Text") : nullptr;
  return text ? (*text)["text"].get<std::string>() : "";
}

bool Shown(const json& snap, std::initializer_list<std::string_view> path) {
  const json* o = AtPath(snap, path);
  return o && o->value("activeInHierarchy", false);
}

TEST(FrontEnd, TheZombieAlmanacOpensFromThePlantAlmanacAndTheBackKeyClosesItFirst) {
  Game g;
  const std::string script = std::string(kToMap) +
                             "8.6 press-ui Canvas/btn_almanac\n"
                             "8.8 press-ui Canvas/Almanac/btn_zombies\n"
                             "9.0 press-ui Canvas/ZombieAlmanac/bg/list/zombie_crate\n"
                             "9.3 key Escape\n"  // closes the zombie board only
                             "9.6 press-ui Canvas/Almanac/btn_zombies\n"
                             "9.8 press-ui Canvas/ZombieAlmanac/bg/close\n";
  const json d = g.Play(script, {8.7, 8.9, 9.2, 9.5, 9.7, 9.9}, 10);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[0]["scene"], "Map");
  EXPECT_TRUE(Shown(d[0], {"Canvas", "Almanac"}));
  EXPECT_FALSE(Shown(d[0], {"Canvas", "ZombieAlmanac"})) << "hidden until asked for";

  EXPECT_TRUE(Shown(d[1], {"Canvas", "ZombieAlmanac"}));
  EXPECT_EQ(ShownName(d[1]), "普通僵尸");
  EXPECT_EQ(ShownName(d[2]), "木箱僵尸");

  EXPECT_FALSE(Shown(d[3], {"Canvas", "ZombieAlmanac"}));
  EXPECT_TRUE(Shown(d[3], {"Canvas", "Almanac"}));

  EXPECT_TRUE(Shown(d[4], {"Canvas", "ZombieAlmanac"}));
  EXPECT_EQ(ShownName(d[4]), "普通僵尸") << "opens again on the first kind";
  EXPECT_FALSE(Shown(d[5], {"Canvas", "ZombieAlmanac"}));
  EXPECT_TRUE(Shown(d[5], {"Canvas", "Almanac"}));
  EXPECT_EQ(d[5]["scene"], "Map");
}

}  // namespace
}  // namespace e2e
