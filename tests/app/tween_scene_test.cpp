// A scene made only of asset files, laid over the game's assets with --assets: its dump after
// a number of fixed steps must show the tween rules to the float.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kSpinner = R"({"name": "Spinner",
  "components": [{"type": "Rotate", "speed": 10}],
  "children": [{"name": "blade", "position": [0.5, 0, 0],
                "components": [{"type": "SpriteRenderer", "sprite": "sun", "color": [0, 1, 0, 1]}]}]})";

// A spinning arm with a fading child, and two spinner instances, one with overrides.
constexpr const char* kScene = R"({"name": "Tweens", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"name": "Arm", "position": [2, 1, 0],
   "components": [{"type": "Rotate", "speed": 90}],
   "children": [
     {"name": "Tip", "position": [1, 0, 0],
      "components": [{"type": "SpriteRenderer", "sprite": "sun", "color": [0.5, 0.2, 0.1, 1]},
                     {"type": "FadeOut", "enabled": true, "time": 2}]},
     {"name": "Flash", "position": [0, 1, 0],
      "components": [{"type": "SpriteRenderer", "sprite": "sun"},
                     {"type": "FadeIn", "enabled": true, "time": 1}]}]},
  {"prefab": "spinner", "name": "Plain", "position": [-1, 0, 0]},
  {"prefab": "spinner", "name": "Tuned", "position": [-3, 0, 0],
   "overrides": {"Rotate": {"speed": 45}, "blade:SpriteRenderer": {"color": [1, 0, 0, 0.5]}}}
]})";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const json& Object(const json& dump, const std::string& name) {
  for (const auto& o : dump["objects"]) {
    if (o["name"] == name) return o;
  }
  static const json none;
  ADD_FAILURE() << "no object " << name;
  return none;
}

const json* Component(const json& object, const std::string& type) {
  for (const auto& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

TEST(TweenScene, DumpFollowsTheTweenRulesAfterFixedSteps) {
  char pattern[] = "/tmp/lg-tweens-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "prefabs");
  std::ofstream(dir / "scenes/Tweens.scene.json") << kScene;
  std::ofstream(dir / "prefabs/spinner.prefab.json") << kSpinner;
  // 20 steps of 1/16 s (exact in binary): 1.25 s of game time.
  std::string cmd = std::string("'") + LAWNGUARD_BINARY + "' --headless --assets '" + dir.string() +
                    "' --scene Tweens --dt 0.0625 --frames 20 --dump '" +
                    (dir / "dump.json").string() + "' 2>/dev/null";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0);
  json dump = json::parse(ReadAll(dir / "dump.json"));
  fs::remove_all(dir);

  EXPECT_EQ(dump["frame"], 20);
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 1.25);
  // 90 degrees a second for 1.25 s.
  EXPECT_NEAR(Object(dump, "Arm")["rotation"][2].get<double>(), 112.5, 1e-3);
  const double a = 112.5 * 3.14159265358979 / 180;
  const json& tip = Object(dump, "Tip");
  EXPECT_NEAR(tip["position"][0].get<double>(), 2 + std::cos(a), 1e-5);
  EXPECT_NEAR(tip["position"][1].get<double>(), 1 + std::sin(a), 1e-5);
  // The fade-out forced white and is at 1 - 1.25 / 2.
  const json* tipSprite = Component(tip, "SpriteRenderer");
  ASSERT_NE(tipSprite, nullptr);
  EXPECT_EQ((*tipSprite)["color"], json::array({1, 1, 1, 0.375}));
  const json* fade = Component(tip, "FadeOut");
  ASSERT_NE(fade, nullptr);
  EXPECT_DOUBLE_EQ((*fade)["curTime"].get<double>(), 1.25);
  // The fade-in passed its time at 1.0625 s: removed, last colour written at exactly 1.0.
  const json& flash = Object(dump, "Flash");
  EXPECT_EQ(Component(flash, "FadeIn"), nullptr);
  EXPECT_EQ((*Component(flash, "SpriteRenderer"))["color"], json::array({1, 1, 1, 1}));
  // Template instances: the template's speed, and the overridden one with its child's colour.
  EXPECT_NEAR(Object(dump, "Plain")["rotation"][2].get<double>(), 12.5, 1e-3);
  EXPECT_NEAR(Object(dump, "Tuned")["rotation"][2].get<double>(), 56.25, 1e-3);
  bool sawTunedBlade = false;
  for (const auto& o : dump["objects"]) {
    if (o["name"] != "blade") continue;
    const json& color = (*Component(o, "SpriteRenderer"))["color"];
    if (color == json::array({1, 0, 0, 0.5})) {
      sawTunedBlade = true;
      // Half a unit out along the instance's turned x axis.
      const double t = 56.25 * 3.14159265358979 / 180;
      EXPECT_NEAR(o["position"][0].get<double>(), -3 + 0.5 * std::cos(t), 1e-5);
      EXPECT_NEAR(o["position"][1].get<double>(), 0.5 * std::sin(t), 1e-5);
    } else {
      EXPECT_EQ(color, json::array({0, 1, 0, 1}));
    }
  }
  EXPECT_TRUE(sawTunedBlade);
}

}  // namespace
