// The templates placed on a lawn by a scene (tests/content/look, also a handy screenshot stage),
// run by the game binary headless: instance overrides, pre-planted plants and a zombie that
// stops at the plant in front of it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loading/reflect.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using lg::Json;

class LookScene : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lg-content-XXXXXX";
    dir_ = mkdtemp(pattern);
    const fs::path look = fs::path(LAWNGUARD_SOURCE_ASSETS) / "../tests/content/look";
    const fs::path dump = dir_ / "dump.json";
    const std::string cmd = std::string("'") + LAWNGUARD_BINARY + "' --headless --assets '" +
                            look.string() + "' --scene content_look --until 1.5 --dump '" +
                            dump.string() + "' 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << cmd;
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    dump_ = Json::parse(text.str());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The object named `name` whose parent is `parent` (0: a root object); null when absent.
  const Json* Find(const std::string& name, int64_t parent = 0) const {
    for (const Json& o : dump_["objects"]) {
      const bool root = o["parent"].is_null();
      if (o["name"] == name && (parent == 0 ? root : !root && o["parent"] == parent)) return &o;
    }
    return nullptr;
  }
  const Json* Child(const std::string& root, const std::string& child) const {
    const Json* r = Find(root);
    return r ? Find(child, (*r)["id"].get<int64_t>()) : nullptr;
  }
  static const Json* Component(const Json* o, const std::string& type) {
    if (!o) return nullptr;
    for (const Json& c : (*o)["components"]) {
      if (c["type"] == type) return &c;
    }
    return nullptr;
  }

  fs::path dir_;
  Json dump_;
};

TEST_F(LookScene, TemplatesTakeTheirOverridesAndPlayOnTheLawn) {
  // Mowers guard the rows their instances name.
  for (int row = 0; row < 5; ++row) {
    const Json* mower = Component(Find("mower" + std::to_string(row)), "LawnMower");
    ASSERT_NE(mower, nullptr) << row;
    EXPECT_EQ((*mower)["row"], row);
  }
  // The zombie in front of the nut wall eats it; the one with nothing ahead walks.
  const Json* eater = Component(Child("eater", "zombie"), "Animator");
  ASSERT_NE(eater, nullptr);
  EXPECT_EQ((*eater)["state"], "eat");
  const Json* walker = Component(Child("walker", "zombie"), "Animator");
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ((*walker)["state"], "walk");
  // The eating cone zombie of row 4 wears its cone just above itself in the row's band.
  const Json* cone = Child("cone_eater", "zombie");
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ((*Component(cone, "Animator"))["state"], "eat_cone0");
  const Json* armour = Find("armor", (*cone)["id"].get<int64_t>());
  ASSERT_NE(armour, nullptr);
  EXPECT_TRUE((*armour)["active"].get<bool>());
  EXPECT_EQ((*Component(armour, "SpriteRenderer"))["sprite"], "cone_0");
  EXPECT_EQ((*Component(armour, "SpriteRenderer"))["sortingOrder"], 5003);
  // Planted from the start and bitten from about 0.05 s at one bite a second: by 1.5 s each
  // eaten wall has lost one bite, the third none.
  std::vector<int> hp;
  for (const Json& o : dump_["objects"]) {
    if (o["name"] != "nutwall") continue;
    const Json* grow = Component(&o, "PlantGrow");
    ASSERT_NE(grow, nullptr);
    EXPECT_GE((*grow)["row"].get<int>(), 0);
    hp.push_back((*Component(&o, "CrackPlantHealthy"))["hp"].get<int>());
  }
  std::sort(hp.begin(), hp.end());
  EXPECT_EQ(hp, (std::vector<int>{3900, 3900, 4000}));
}

}  // namespace
}  // namespace game
