// A card bar, a shovel and a few plants written in the asset format into a temporary asset
// folder and loaded as a scene, in an engine stepped at 1/64 s. The planting and shovel
// handlers sit enabled on "GameController" (no stage controller switches them), the bar
// "Cards" holds the cards in `barCards`, and the pointer is driven at world points.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "cards/handler_for_plant.h"
#include "cards/plant_grow.h"
#include "cards/shovel.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/ui/input.h"
#include "support/after_grow_probe.h"

namespace game {

namespace testing {

class CardScene : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 64.0;

  CardScene() : engine(EngineConfig{kDt, 5}) {}

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Screen::SetSize(1280, 720);
    char pattern[] = "/tmp/lg-cards-XXXXXX";
    root = mkdtemp(pattern);
    for (const char* dir : {"scenes", "prefabs", "sprites"}) {
      std::filesystem::create_directories(root / dir);
    }
    for (const char* sprite : {"on", "off", "leaf", "slot", "spade"}) {
      Write(
          "sprites/" + std::string(sprite) + ".svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    }
    Plant("sprout", "Untagged");
    Plant("tombstone", "UnableSell");
    Plant("shell", "Untagged", "PumpkinGrow");
    CardTemplate("card_sprout", "sprout", 50, 5);
    CardTemplate("card_oak", "sprout", 100, 7.5);
    CardTemplate("card_shell", "shell", 75, 0);
  }

  void TearDown() override {
    AssetDatabase::Instance().SetFolders({});
    std::filesystem::remove_all(root);
    GameModel::GetInstance().Clear();
  }

  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

  // A plant template: its placement `grow` component, display, hit points and a probe.
  void Plant(const std::string& name, const std::string& tag,
             const std::string& grow = "PlantGrow") {
    Json p = Json::parse(R"({"components": [{"type": "PlantSpriteDisplay"},
      {"type": "PlantHealthy", "hp": 100}, {"type": "AfterGrowProbe"}],
      "children": [{"name": "plant", "components": [{"type": "SpriteRenderer", "sprite": "leaf"}]},
                   {"name": "shadow", "components": [{"type": "SpriteRenderer", "sprite": "leaf",
                                                      "sortingOrder": 500}]}]})");
    p["name"] = name;
    p["tag"] = tag;
    p["components"].insert(p["components"].begin(), Json{{"type", grow}});
    Write("prefabs/" + name + ".prefab.json", p.dump());
  }

  void CardTemplate(const std::string& name, const std::string& plant, int price, float cd) {
    Json c = Json::parse(R"({"tag": "Card", "components": [
      {"type": "SpriteRenderer", "sortingOrder": 14000},
      {"type": "BoxCollider2D", "size": [1, 0.55]},
      {"type": "Card", "enableSprite": "on", "disableSprite": "off"},
      {"type": "CardShow"}, {"type": "CardDescription", "description": "芽"}],
      "children": [{"name": "Price", "components": [{"type": "TextRenderer"}]},
                   {"name": "CD", "components": [{"type": "TextRenderer"}]}]})");
    c["name"] = name;
    c["components"][2]["price"] = price;
    c["components"][2]["cd"] = cd;
    c["components"][2]["plant"] = plant;
    Write("prefabs/" + name + ".prefab.json", c.dump());
  }

  // The handlers, the shovel slot and a bar of `cards` (templates), top to bottom; extra
  // scene objects go after them.
  // `controller`, when given, is a stage controller's component put beside the handlers.
  void Load(const std::vector<std::string>& cards, int sun, Json extra = Json::array(),
            Json controller = nullptr) {
    Json scene = Json::parse(R"({"name": "Cards", "objects": [
      {"name": "GameController", "components": [
        {"type": "HandlerForPlant", "seedLift": "lift", "seedCancel": "cancel",
         "plantGrow": "grow"},
        {"type": "HandlerForShovel", "shovelLift": "spade_up", "shovelCancel": "spade_down",
         "shovelDig": "dig", "shovelBg": "ShovelBg"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
       "components": [{"type": "Camera", "orthographicSize": 3}]},
      {"name": "ShovelBg", "position": [-0.75, 2.62, 0],
       "components": [{"type": "SpriteRenderer", "sprite": "slot", "sortingOrder": 14000},
                      {"type": "BoxCollider2D", "size": [0.7, 0.7]},
                      {"type": "Shovel", "shovel": "ShovelBg/shovel"}],
       "children": [{"name": "shovel", "rotation": [0, 0, 10],
                     "components": [{"type": "SpriteRenderer", "sprite": "spade",
                                     "sortingOrder": 14001}]}]},
      {"name": "Cards", "position": [-3.5, 2.3, 0], "children": []}]})");
    for (size_t k = 0; k < cards.size(); ++k) {
      scene["objects"][3]["children"].push_back(
          {{"prefab", cards[k]}, {"position", {0, -0.6 * static_cast<double>(k), 0}}});
    }
    if (!controller.is_null()) scene["objects"][0]["components"].push_back(controller);
    for (auto& o : extra) scene["objects"].push_back(o);
    Write("scenes/Cards.scene.json", scene.dump());
    AssetDatabase::Instance().SetFolders({root});
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Cards");
    Model().sun = sun;
    for (GameObject* child : GameObject::Find("Cards")->transform().children()) {
      barCards.push_back(child->GetComponent<Card>());
    }
  }

  GameModel& Model() { return GameModel::GetInstance(); }
  HandlerForPlant& Planter() {
    return *GameObject::Find("GameController")->GetComponent<HandlerForPlant>();
  }
  HandlerForShovel& Digger() {
    return *GameObject::Find("GameController")->GetComponent<HandlerForShovel>();
  }
  void Step(int frames = 1) { engine.Run(frames); }
  void Run(double seconds) { engine.Run(static_cast<int>(seconds / kDt + 0.5)); }

  Vec3 Screen(Vec3 world) { return Camera::main()->WorldToScreenPoint(world); }
  void Inject(InputEvent::Type type, Vec3 world, int button = 0) {
    Vec3 s = Screen(world);
    engine.GetModule<Input>()->Inject({type, s.x, s.y, button, KeyCode::None});
  }
  // The pointer goes to `world`, and the button goes down and up, in the next frame.
  void Press(Vec3 world, int button = 0) {
    Inject(InputEvent::Type::PointerDown, world, button);
    Inject(InputEvent::Type::PointerUp, world, button);
  }
  void Move(Vec3 world) { Inject(InputEvent::Type::PointerMove, world); }
  // The back key (Escape) goes down in the next frame, which is run, and up after it.
  void BackKey() {
    engine.GetModule<Input>()->Inject({InputEvent::Type::KeyDown, 0, 0, 0, KeyCode::Escape});
    Step();
    engine.GetModule<Input>()->Inject({InputEvent::Type::KeyUp, 0, 0, 0, KeyCode::Escape});
  }
  // Pressed in the next frame, which is run.
  void Tap(Vec3 world, int button = 0) {
    Press(world, button);
    Step();
  }
  Vec3 CardPos(size_t k) { return barCards.at(k)->transform().position(); }
  static Vec3 Cell(int row, int col) { return StageMap::GetPlantPos(row, col) + Vec3{0, 0.2f, 0}; }
  Vec3 SlotPos() { return GameObject::Find("ShovelBg")->transform().position(); }

  // A plant of the template planted into the cell as the handler would, priced `price`.
  GameObject* Planted(const std::string& name, int row, int col, int price = 0) {
    GameObject* go = Instantiate(Prefab::Load(name), StageMap::GetPlantPos(row, col));
    auto* grow = go->GetComponent<PlantGrow>();
    grow->price = price;
    grow->grow(row, col);
    return go;
  }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events()) {
      n += e.kind == AudioEvent::Kind::Play && e.clip == clip;
    }
    return n;
  }
  // How often each of the handlers' sounds has played: lift, cancel, grow.
  std::vector<int> PlantSounds() const {
    return {Played("lift"), Played("cancel"), Played("grow")};
  }

  static const Sprite* Look(const Card* card) {
    return card->GetComponent<SpriteRenderer>()->sprite;
  }
  static std::string LookName(const Card* card) {
    const Sprite* s = Look(card);
    return s ? s->name : "";
  }

  std::filesystem::path root;
  std::vector<Card*> barCards;
  Engine engine;
  SceneLoader loader;
};

}  // namespace testing
}  // namespace game
