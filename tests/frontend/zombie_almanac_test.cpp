// The zombie almanac: "zombiedata" has a truthful row for every zombie kind there is, and the
// board shows every row with the kind's own picture, and closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "frontend/zombie_almanac.h"
#include "frontend/zombie_info.h"
#include "menu_fixture.h"
#include "platform/drawing/render.h"
#include "platform/loading/resources.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using e2e::json;

// The first value of `field` on a component whose type ends with `suffix`, in the whole tree.
const json* FieldOf(const json& node, const std::string& suffix, const char* field) {
  if (auto comps = node.find("components"); comps != node.end()) {
    for (const auto& c : *comps) {
      if (c.value("type", std::string()).ends_with(suffix) && c.contains(field)) return &c[field];
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    for (const auto& child : *children) {
      if (const json* f = FieldOf(child, suffix, field)) return f;
    }
  }
  return nullptr;
}

TEST_F(MenuFixture, ZombiedataHasATruthfulRowForEveryZombieKind) {
  ZombieInfoArray table;
  ASSERT_TRUE(Resources::Load("zombiedata", table));
  std::map<std::string, const ZombieInfo*> rows;
  for (const ZombieInfo& row : table.zombieInfos) {
    SCOPED_TRACE(row.ID);
    EXPECT_TRUE(rows.emplace(row.ID, &row).second) << "a second row for the same kind";
    for (const std::string* text : {&row.NAME, &row.HP, &row.SPEED, &row.DESC})
      EXPECT_FALSE(text->empty());
  }
  int kinds = 0;
  for (const auto& f : fs::directory_iterator(fs::path(LAWNGUARD_SOURCE_ASSETS) / "prefabs")) {
    const std::string file = f.path().filename().string();
    if (!file.starts_with("zombie_")) continue;
    ++kinds;
    const std::string id = file.substr(0, file.size() - std::string(".prefab.json").size());
    SCOPED_TRACE(id);
    auto row = rows.find(id);
    ASSERT_NE(row, rows.end()) << "no almanac row";
    const ZombieInfo* info = row->second;
    rows.erase(row);
    // The hit points as the template has them, a shield's written after the body's.
    const json prefab = json::parse(e2e::ReadAll(f.path()));
    const json* hp = FieldOf(prefab, "Healthy", "hp");
    ASSERT_TRUE(hp);
    const std::string& shown = info->HP;
    EXPECT_TRUE(shown.starts_with(std::to_string(hp->get<int>()))) << shown;
    if (const json* crate = FieldOf(prefab, "Healthy", "crateHp")) {
      EXPECT_NE(shown.find(std::to_string(crate->get<int>())), std::string::npos) << shown;
    }
  }
  EXPECT_GE(kinds, 7);
  for (const auto& [id, row] : rows) ADD_FAILURE() << "a row for no zombie kind: " << id;
}

constexpr const char* kBoardScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [{"prefab": "almanac_zombies", "name": "ZombieAlmanac"}]}])";

// The sprite names of a picture's layers, bottom first.
std::vector<std::string> Layers(GameObject* picture) {
  std::vector<std::string> names;
  for (GameObject* layer : picture->transform().children()) {
    if (layer->IsDestroying()) continue;
    const Image* image = layer->GetComponent<Image>();
    names.push_back(image && image->sprite ? image->sprite->name : "");
  }
  return names;
}

TEST_F(MenuFixture, TheZombieBoardShowsEveryKindWithItsPictureAndCloses) {
  Load("Map", kBoardScene);
  auto* board = Get<ZombieAlmanac>("Canvas/ZombieAlmanac");
  ASSERT_TRUE(board);
  EXPECT_FALSE(board->gameObject().activeSelf()) << "starts hidden";
  board->Open();
  engine.Step();
  EXPECT_TRUE(board->gameObject().activeInHierarchy());
  const auto& rows = board->zombieInfos;
  ASSERT_GE(rows.size(), 7u);
  ASSERT_EQ(board->slots.size(), rows.size()) << "a tile a row";
  EXPECT_EQ(board->chosen(), 0);
  EXPECT_EQ(board->txt_name->text, rows[0].NAME);

  // The kinds' own looks, from their templates: the body and what it carries (the vaulter's
  // pole reaches far out in front of it and still shows).
  const std::map<std::string, std::vector<std::string>> looks = {
      {"zombie_basic", {"zombie_walk_0"}},
      {"zombie_bucket", {"zombie_walk_0", "bucket_0"}},
      {"zombie_runner", {"runner_run_0"}},
      {"zombie_crate", {"zombie_walk_0", "crate_0"}},
      {"zombie_pole", {"zombie_walk_0", "pole_gear", "pole"}},
  };
  float leftOfLast = -1e9f;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].ID);
    GameObject* tile = board->slots[i].get();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->transform().Find("name")->GetComponent<Text>()->text, rows[i].NAME);
    const float x = tile->GetComponent<RectTransform>()->screenRect().x;
    EXPECT_GT(x, leftOfLast) << "tiles left to right in the table's order";
    leftOfLast = x;

    tile->GetComponent<Button>()->Click();
    engine.Step();
    EXPECT_EQ(board->chosen(), static_cast<int>(i));
    EXPECT_EQ(board->txt_name->text, rows[i].NAME);
    EXPECT_EQ(board->txt_hp->text, rows[i].HP);
    EXPECT_EQ(board->txt_speed->text, rows[i].SPEED);
    EXPECT_EQ(board->txt_info->text, rows[i].DESC);
    const std::vector<std::string> big = Layers(board->picture.get());
    ASSERT_FALSE(big.empty());
    EXPECT_EQ(big, Layers(tile->transform().Find("pic"))) << "the big picture is the tile's";
    if (auto look = looks.find(rows[i].ID); look != looks.end()) {
      EXPECT_EQ(big, look->second);
    }
    // What the body carries stays inside the tile's picture, off the tiles beside it (the
    // body's own picture, and a layer drawn over the whole of it, keep empty room on the right).
    GameObject* pic = tile->transform().Find("pic");
    const Rect box = pic->GetComponent<RectTransform>()->screenRect();
    const Rect body = pic->transform().children()[0]->GetComponent<RectTransform>()->screenRect();
    for (GameObject* layer : pic->transform().children()) {
      const Rect r = layer->GetComponent<RectTransform>()->screenRect();
      if (layer->IsDestroying() || (r.width == body.width && r.height == body.height)) continue;
      EXPECT_GE(r.x, box.x - 0.5f) << layer->name;
      EXPECT_LE(r.x + r.width, box.x + box.width + 0.5f) << layer->name;
    }
  }

  board->close->Click();
  engine.Step();
  EXPECT_FALSE(board->gameObject().activeSelf());
  // Opened again, it starts from the first kind.
  board->Open();
  EXPECT_EQ(board->chosen(), 0);
  EXPECT_EQ(board->txt_name->text, rows[0].NAME);
}

}  // namespace
}  // namespace game::testing
