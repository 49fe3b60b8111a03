// The almanac: "carddata" describes every plant there is, truthfully, and the card view shows
// a row on the map and as a stage's reward, each leading where it should when closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "audio/audio_manager.h"
#include "frontend/card_info.h"
#include "frontend/card_info_view.h"
#include "menu_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/parse_number.h"
#include "platform/loading/resources.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using e2e::json;

// Finds the first value of `field` on a component whose type passes `pick`, in the whole tree.
template <class Pick>
const json* FieldOf(const json& node, Pick pick, const char* field) {
  // A node's own components come before its children, so a match on the root wins over one deeper
  // down. The result points into the JSON passed in, which must outlive it.
  if (auto comps = node.find("components"); comps != node.end()) {
    for (const auto& c : *comps) {
      // A component without a type is offered to `pick` as an empty string. One that passes but
      // lacks the field does not end the search.
      if (pick(c.value("type", std::string())) && c.contains(field)) return &c[field];
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    for (const auto& child : *children) {
      if (const json* f = FieldOf(child, pick, field)) return f;
    }
  }
  // Null is an ordinary answer: the plant loop uses it to skip prefabs that have no price.
  return nullptr;
}

TEST_F(MenuFixture, CarddataHasATruthfulRowForEveryPlant) {
  CardInfoArray table;
  ASSERT_TRUE(Resources::Load("carddata", table));
  std::map<std::string, size_t> rows;
  for (size_t i = 0; i < table.cardInfos.size(); ++i) {
    const CardInfo& row = table.cardInfos[i];
    SCOPED_TRACE(row.ID);
    EXPECT_TRUE(rows.emplace(row.ID, i).second) << "a second row for the same plant";
    for (const std::string* text : {&row.NAME, &row.COST, &row.HP, &row.TIME, &row.DESC}) {
      EXPECT_FALSE(text->empty());
    }
    float seconds = 0;
    EXPECT_TRUE(lg::ParseNumber(row.TIME, seconds)) << row.TIME;
    // The card picture is the sprite named by the row's index.
    EXPECT_TRUE(
        fs::exists(fs::path(LAWNGUARD_SOURCE_ASSETS) / "sprites" / (std::to_string(i) + ".svg")));
  }
  int plants = 0;
  for (const auto& f : fs::directory_iterator(fs::path(LAWNGUARD_SOURCE_ASSETS) / "prefabs")) {
    const json prefab = json::parse(e2e::ReadAll(f.path()));
    auto is = [](const char* type) { return [type](const std::string& t) { return t == type; }; };
    const json* price = FieldOf(prefab, is("PlantGrow"), "price");
    if (!price) continue;
    ++plants;
    const std::string id = f.path().filename().string().substr(
        0, f.path().filename().string().size() - std::string(".prefab.json").size());
    SCOPED_TRACE(id);
    auto row = rows.find(id);
    ASSERT_NE(row, rows.end()) << "no almanac row";
    const CardInfo& info = table.cardInfos[row->second];
    EXPECT_EQ(info.COST, std::to_string(price->get<int>()));
    const json* hp = FieldOf(
        prefab, [](const std::string& t) { return t.ends_with("Healthy"); }, "hp");
    // A plant with nothing for zombies to bite (they walk over a spike) shows a dash.
    EXPECT_EQ(info.HP, hp ? std::to_string(hp->get<int>()) : "—");
    // The time is the seed card's cooldown, where the plant has a card.
    const fs::path card = f.path().parent_path() / ("card_" + id + ".prefab.json");
    if (fs::exists(card)) {
      const json cardPrefab = json::parse(e2e::ReadAll(card));
      const json* cd = FieldOf(
          cardPrefab, [](const std::string&) { return true; }, "cd");
      ASSERT_TRUE(cd);
      EXPECT_FLOAT_EQ(std::stof(info.TIME), cd->get<float>());
    }
  }
  EXPECT_GE(plants, 4);
}

constexpr const char* kViewScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [{"prefab": "card_info_view", "name": "CardInfoView"}]},
  {"prefab": "card_info_canvas", "name": "CardInfoCanvas"}])";

TEST_F(MenuFixture, TheViewShowsARowOnTheMapAndAsAStageRewardAndLeadsOnWhenClosed) {
  dir.Put("scenes/Map.scene.json",
          std::string("{\"name\": \"Map\", \"objects\": ") + kViewScene + "}");
  struct Case {
    const char* scene;
    int index;
    const char* title;
    const char* afterClose;
  };
  for (const Case& c : {Case{"Map", 0, "植物说明", "Map"}, Case{"Stage", 3, "新的植物", "Map"}}) {
    SCOPED_TRACE(c.scene);
    Load(c.scene, kViewScene);
    CardInfoCanvas* offer = CardInfoCanvas::Instance();
    ASSERT_TRUE(offer);
    offer->changeViewVideoBtn(true);

    CardInfoView* view = CardInfoView::Instance();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->gameObject().activeSelf()) << "starts hidden";
    ASSERT_GE(view->cardInfos.size(), 4u);
    view->OnShow(1);  // shown twice in a row: the second row wins
    view->OnShow(c.index);
    const CardInfo& row = view->cardInfos[static_cast<size_t>(c.index)];
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(view->title->text, c.title);
    EXPECT_EQ(view->txt_cost->text, row.COST);
    ASSERT_TRUE(view->cardPrice) << "the card picture's plate carries the price";
    EXPECT_EQ(view->cardPrice->text, row.COST);
    EXPECT_EQ(view->txt_hp->text, row.HP);
    EXPECT_EQ(view->txt_time->text, row.TIME + "秒");
    EXPECT_EQ(view->txt_info->text, row.DESC);
    ASSERT_TRUE(view->txt_name);
    EXPECT_EQ(view->txt_name->text, row.NAME);
    ASSERT_TRUE(view->card->sprite);
    EXPECT_EQ(view->card->sprite->name, std::to_string(c.index));
    EXPECT_FALSE(view->card->sprite->missing);
    EXPECT_EQ(view->card->GetComponent<RectTransform>()->size.x,
              static_cast<float>(view->card->sprite->width));
    // A reward ends the offer; the map's almanac leaves it as it is.
    const bool onMap = c.scene == std::string("Map");
    EXPECT_EQ(offer->offerOn, onMap);

    view->close->Click();
    EXPECT_FALSE(view->gameObject().activeSelf());
    engine.Step();
    EXPECT_EQ(engine.activeScene(), c.afterClose);
    EXPECT_EQ(offer->offerOn, onMap);
    offer->changeViewVideoBtn(false);
  }
}

// After a win the reward view plays a tune of its own, looped, once the win jingle has played
// out; the map's almanac leaves the music alone.
TEST_F(MenuFixture, TheRewardViewPlaysItsOwnTuneOnceTheWinJingleIsOver) {
  dir.Put("scenes/Map.scene.json",
          std::string("{\"name\": \"Map\", \"objects\": ") + kViewScene + "}");
  const AudioClip* jingle = AudioClip::Load("music_win");
  ASSERT_GT(jingle->length, 1.5f);
  for (const char* scene : {"Stage", "Map"}) {
    SCOPED_TRACE(scene);
    const bool reward = scene == std::string("Stage");
    Load(scene, kViewScene);
    AudioManager& am = AudioManager::GetInstance();
    AudioSystem::Get()->ClearEvents();
    am.PlayMusic(jingle, false);
    engine.Run(30);
    CardInfoView::Instance()->OnShow(3);
    engine.Run(static_cast<int>((jingle->length - 1) * 60));
    EXPECT_EQ(Plays("bgm_reward"), 0) << "the jingle plays out first";
    engine.Run(60);
    EXPECT_EQ(Plays("bgm_reward"), reward ? 1 : 0);
    const AudioSource* music = am.mainMusic.get();
    ASSERT_TRUE(music);
    if (reward) {
      EXPECT_TRUE(music->loop);
      EXPECT_TRUE(music->isPlaying());
    }
    am.StopMusic();
  }
}

}  // namespace
}  // namespace game::testing
