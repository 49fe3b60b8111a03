#include "app/auto_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "cards/card_select.h"
#include "cards/shovel.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "core/game_tips.h"
#include "core/stage_map.h"
#include "core/sun.h"
#include "effects/tweens.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "zombies/zombie_healthy.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace {

constexpr double kThink = 0.15;  // seconds between two actions, about a quick player's pace
constexpr double kReact = 0.5;   // before the first: the stage has come up on screen
constexpr int kRows = StageMap::ROW_MAX;
constexpr int kCols = StageMap::COL_MAX;
constexpr float kLawnEdge = 5.6f;  // a zombie left of this is on the lawn
constexpr int kMostProducers = 8;
constexpr int kRowOrder[kRows] = {2, 1, 3, 0, 4};  // middle rows first

using sight::Covered;
using sight::Live;
using sight::PlantAt;
using sight::Standing;

// What a card's picture promises, read from the plant's template as the almanac tells it.
enum class Role { Producer, Shooter, Wall, Instant, Other };
Role RoleOf(const Prefab* plant) {
  if (!plant) return Role::Other;
  const Json* comps = plant->root.contains("components") ? &plant->root["components"] : nullptr;
  Role role = Role::Other;
  if (!comps || !comps->is_array()) return role;
  for (const Json& c : *comps) {
    const std::string type = c.value("type", "");
    // Upgrades and shells go only onto other plants; the player plants neither.
    if (type == "GatlingPeaGrow" || type == "UpgradePlantGrow" || type == "PumpkinGrow")
      return Role::Other;
    if (type == "PlantSun" || type == "SunShroom") return Role::Producer;
    if (type == "CherryBomb" || type == "Jalapeno" || type == "DoomShroom" || type == "IceShroom" ||
        type == "Squash" || type == "Chomper" || type == "PotatoMine")
      return Role::Instant;
    if (type == "PlantShoot" || type == "SplitPea" || type == "Threepeater" || type == "Starfruit")
      role = Role::Shooter;
    if (type == "CrackPlantHealthy" && role == Role::Other) role = Role::Wall;
  }
  return role;
}

int RoleRank(Role r) {  // the order in which the dialog's cards are picked
  switch (r) {
    case Role::Producer:
      return 0;
    case Role::Shooter:
      return 1;
    case Role::Wall:
      return 2;
    case Role::Instant:
      return 3;
    default:
      return 4;
  }
}

// The path from the scene root, as press-ui takes it.
std::string PathOf(const GameObject* go) {
  std::string path;
  for (; go; go = go->transform().parent()) path = go->name + (path.empty() ? "" : "/" + path);
  return path;
}

// The number the sun counter shows.
int ShownSun() {
  GameObject* label = GameObject::Find("SunLabel");
  GameObject* text = label ? label->transform().Find("Text") : nullptr;
  auto* mesh = text ? text->GetComponent<TextRenderer>() : nullptr;
  if (!mesh) return 0;
  int v = 0;
  std::from_chars(mesh->text.data(), mesh->text.data() + mesh->text.size(), v);
  return v;
}

Role RoleOfPlant(const GameObject* plant) {
  if (!plant) return Role::Other;
  return RoleOf(Prefab::Load(plant->name));
}

// How tough a zombie looks: its headgear tells.
float ArmourHp(const std::string& name) {
  if (name.find("bucket") != std::string::npos) return 1370;
  if (name.find("cone") != std::string::npos) return 640;
  return 270;
}

}  // namespace

void AutoPlayer::Press(Vec3 world) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Press;
  a.x = world.x;
  a.y = world.y;
  hands_.Act(a);
}

void AutoPlayer::PressUi(GameObject* button) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::PressUi;
  a.path = PathOf(button);
  hands_.Act(a);
}

void AutoPlayer::BeforeStep(double frameTime) {
  if (stage_.empty()) {
    stage_ = Engine::Current().activeScene();
    nextThink_ = frameTime + kReact;
  }
  CheckEnd(frameTime);
  if (finished() || frameTime < nextThink_) return;
  if (!GameObject::Find("GameController")) {
    outcome_ = "is no stage to play";  // a menu or the map: nothing to do here
    endTime_ = frameTime;
    return;
  }
  nextThink_ = frameTime + kThink;
  Look();
  // A card in hand goes into its cell before anything else: any other press would drop it.
  if (pendingRow_ >= 0) {
    Press(StageMap::GetPlantPos(pendingRow_, pendingCol_));
    pendingRow_ = pendingCol_ = -1;
    return;
  }
  if (PickCards()) return;
  if (CollectSun()) return;
  Plant();
}

void AutoPlayer::CheckEnd(double frameTime) {
  if (finished()) return;
  const auto* controllerObject = GameObject::Find("GameController");
  auto* controller =
      controllerObject ? controllerObject->GetComponent<game::GameController>() : nullptr;
  if (Engine::Current().activeScene() != stage_ && !stage_.empty()) {
    outcome_ = "won";  // only a win leaves the stage by itself
  }
  // The win is heard: its music starts.
  if (AudioSystem* audio = AudioSystem::Get(); audio && controller && controller->winMusic) {
    const auto& events = audio->events();
    for (; audioSeen_ < events.size(); ++audioSeen_) {
      const AudioEvent& e = events[audioSeen_];
      if (e.kind == AudioEvent::Kind::Play && e.music && e.clip == controller->winMusic->name)
        outcome_ = "won";
    }
  }
  // The loss is seen: the lost label stands over the lawn.
  for (GameObject* go : Engine::Current().objects()) {
    auto* tips = go->GetComponent<game::GameTips>();
    if (!tips || !tips->lostLabel) continue;
    SpriteRenderer* r = tips->renderer.get();
    if (r && r->isActiveAndEnabled() && r->sprite == tips->lostLabel) outcome_ = "lost";
  }
  if (finished()) endTime_ = frameTime;
}

void AutoPlayer::Look() {
  sun_ = ShownSun();
  bar_.clear();
  zombiesInRow_.fill(0);
  threat_.fill(0);
  nearestZombie_.fill(1e9f);
  zombies_.clear();
  const Camera* cam = Camera::main();
  const float right = cam ? cam->ViewportToWorldPoint({1, 1, 0}).x : kLawnEdge;
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    if (go->CompareTag("Card")) {
      auto* card = go->GetComponent<game::Card>();
      auto* r = go->GetComponent<SpriteRenderer>();
      if (!card || !r) continue;
      Role role = RoleOf(card->plant);
      bar_.push_back({go, static_cast<Kind>(role), card->price,
                      card->enabled() && r->sprite == card->enableSprite,
                      card->Has(game::Card::CD)});
      continue;
    }
    if (auto* z = go->GetComponent<game::ZombieHealthy>(); z && z->hp > 0 && Standing(go)) {
      const Vec3 p = go->transform().position();
      if (p.x > right) continue;  // not on screen yet
      int row = static_cast<int>(std::lround(StageMap::GetPlantPos(0, 0).y - p.y));
      if (row < 0 || row >= kRows) continue;
      ++zombiesInRow_[row];
      threat_[row] += ArmourHp(go->name);
      rowSeen_[row] = true;
      nearestZombie_[row] = std::min(nearestZombie_[row], p.x);
      zombies_.push_back({p.x, p.y, row, ArmourHp(go->name), go->id()});
    }
  }
}

bool AutoPlayer::PickCards() {
  if (started_) return false;
  // The old-style dialog: only a start button.
  std::vector<std::pair<int, GameObject*>> offer;
  game::CardSelect* dialog = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    if (auto* s = go->GetComponent<game::CardSelect>()) dialog = s;
    if (!go->CompareTag("SelectingCard")) continue;
    auto* card = go->GetComponent<game::Card>();
    auto* r = go->GetComponent<SpriteRenderer>();
    if (!card || !r || r->sprite != card->enableSprite) continue;  // greyed: picked already
    const Role role = RoleOf(card->plant);
    offer.push_back({RoleRank(role) * 100000 +
                         (role == Role::Instant ? InstantPickRank(card->plant) : -card->price),
                     go});
  }
  if (dialog) {
    // The offer is laid out in the dialog's first frame: wait until it shows.
    const int picked = static_cast<int>(dialog->selectedCards.size());
    if (offer.empty() && picked == 0) return true;
    if (!offer.empty() && picked < dialog->maxCardNumber) {
      // A producer first, then shooters strongest first, then walls.
      std::stable_sort(offer.begin(), offer.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      Press(offer.front().second->transform().position());
      return true;
    }
    if (GameObject* start = dialog->StartButton.get(); Live(start)) {
      PressUi(start);
      started_ = true;
      return true;
    }
    return false;
  }
  GameObject* start = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (Live(go) && go->name == "btn_start" && go->GetComponent<Button>()) start = go;
  }
  if (!start) return false;
  PressUi(start);
  started_ = true;
  return true;
}

bool AutoPlayer::CollectSun() {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
  const Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    auto* sun = go->GetComponent<game::Sun>();
    if (!sun || sun->collected()) continue;
    // A sun still jumping out of its plant is let land first.
    if (auto* jump = go->GetComponent<game::JumpBy>(); jump && jump->enabled()) continue;
    const Vec3 p = go->transform().position();
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || Covered(p)) continue;
    Press(p);
    return true;
  }
  return false;
}

bool AutoPlayer::DigProducerBehind(int row) {
  GameObject* slot = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (Live(go) && go->GetComponent<game::Shovel>()) slot = go;
  }
  if (!slot || Covered(slot->transform().position())) return false;
  for (int col = StageMap::COL_MAX - 1; col >= 0; --col) {
    const Vec3 cell = StageMap::GetPlantPos(row, col);
    if (cell.x + 0.4f >= nearestZombie_[row]) continue;  // only cells behind the zombie
    if (!PlantAt(row, col)) return false;                // a free cell: plant there instead
    if (RoleOfPlant(PlantAt(row, col)) != Role::Producer) continue;
    Press(slot->transform().position());
    pendingRow_ = row;  // the cell press digs it up
    pendingCol_ = col;
    return true;
  }
  return false;
}

bool AutoPlayer::Plant() {
  if (PlantInstant()) return true;
  int producers = 0, shooters = 0;
  std::array<int, kRows> rowShooters{}, frontShooter{}, wallCol{};
  frontShooter.fill(-1);
  wallCol.fill(-1);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      Role role = RoleOfPlant(PlantAt(r, c));
      producers += role == Role::Producer;
      if (role == Role::Shooter) {
        ++shooters;
        ++rowShooters[r];
        frontShooter[r] = std::max(frontShooter[r], c);
      }
      if (role == Role::Wall) wallCol[r] = c;
    }
  }
  auto best = [&](Kind kind) -> const CardView* {
    const CardView* pick = nullptr;
    for (const CardView& c : bar_) {
      if (c.kind == kind && c.usable && (!pick || c.price > pick->price)) pick = &c;
    }
    return pick;
  };
  // Without hurry: the strongest card not cooling down, or nothing while its sun is short.
  auto strongest = [&](Kind kind) -> const CardView* {
    const CardView* pick = nullptr;
    for (const CardView& c : bar_) {
      if (c.kind == kind && !c.cooling && (!pick || c.price > pick->price)) pick = &c;
    }
    if (pick && pick->usable) return pick;
    // Worth waiting for only when its sun is nearly there.
    return pick && pick->price > sun_ + 60 ? best(kind) : nullptr;
  };
  int cheapestShooter = 0;
  for (const CardView& c : bar_) {
    if (c.kind == Kind::Shooter && (!cheapestShooter || c.price < cheapestShooter))
      cheapestShooter = c.price;
  }
  int reserve = 0;  // sun kept back for a shooter that a row needs at once
  auto freeCol = [&](int row, int from, int to) {
    for (int c = from; c <= to; ++c) {
      if (!PlantAt(row, c)) return c;
    }
    return -1;
  };
  auto plant = [&](const CardView* card, int row, int col) {
    if (!card || col < 0 || sun_ - card->price < reserve) return false;
    return TakeCardTo(*card, row, col);
  };
  auto plantShooter = [&](int row, bool hurry = false) {
    // The back two columns are the producers'; never right under the front zombie.
    const float zx = nearestZombie_[row];
    int col = freeCol(row, 2, std::min(6, static_cast<int>((zx + 1.5f) / 0.8f) - 1));
    if (col < 0) col = freeCol(row, 1, 1);
    return plant(hurry ? best(Kind::Shooter) : strongest(Kind::Shooter), row, col);
  };
  auto plantProducer = [&]() {
    for (int col = 0; col < 2; ++col) {
      for (int row : kRowOrder) {
        if (!PlantAt(row, col)) return plant(best(Kind::Producer), row, col);
      }
    }
    return false;
  };
  // Hit points the armour shows, roughly, and what one shooter wears down as a row's
  // zombies walk the lawn.
  constexpr float kShooterShare = 450;
  auto need = [&](int row) {
    if (threat_[row] <= 0) return 0;
    return std::min(5, std::max(1, static_cast<int>(std::ceil(threat_[row] / kShooterShare))));
  };

  // A zombie on the lawn in a row with nothing to shoot it.
  for (int row : kRowOrder) {
    if (zombiesInRow_[row] && nearestZombie_[row] < kLawnEdge && rowShooters[row] == 0) {
      if (plantShooter(row, true)) return true;
      // No room behind the zombie: dig up a sun producer there to make room for a shooter.
      if (best(Kind::Shooter) && nearestZombie_[row] > 0.5f && DigProducerBehind(row)) return true;
      // No shooter to hand: a wall stalls the zombie until one is.
      int col = std::min(4, static_cast<int>((nearestZombie_[row] + 1.0f) / 0.8f));
      if (wallCol[row] < 0 && col >= 1 && !PlantAt(row, col) && plant(best(Kind::Wall), row, col))
        return true;
      reserve = cheapestShooter;
    }
  }
  if (producers < 2 && plantProducer()) return true;
  // A row whose zombies come close with too little fire.
  bool danger = false;
  for (int row : kRowOrder) {
    if (nearestZombie_[row] < 2.5f && rowShooters[row] < need(row)) {
      danger = true;
      if (plantShooter(row, true)) return true;
    }
  }
  // While the zombies are far, sun first.
  if (!danger && producers < 6 && plantProducer()) return true;
  // Where the crowd is, more fire.
  for (int row : kRowOrder) {
    if (rowShooters[row] < need(row) && plantShooter(row)) return true;
  }
  if (producers < kMostProducers && plantProducer()) return true;
  // A wall in front of a defended row whose zombies come close.
  for (int row : kRowOrder) {
    if (!zombiesInRow_[row] || wallCol[row] >= 0 || nearestZombie_[row] > 3.5f) continue;
    // An undefended row only gets a wall to stall a zombie that is nearly through.
    if (!rowShooters[row] && nearestZombie_[row] > 1.5f) continue;
    int col = std::max(frontShooter[row] + 1, 3);
    if (StageMap::GetPlantPos(row, col).x + 0.5f < nearestZombie_[row] && !PlantAt(row, col) &&
        plant(best(Kind::Wall), row, col))
      return true;
  }
  // Every row a zombie has walked gets two shooters, then three, as sun allows.
  for (int row : kRowOrder) {
    if (rowSeen_[row] && rowShooters[row] < 2 && plantShooter(row)) return true;
  }
  if (sun_ >= 250) {
    for (int row : kRowOrder) {
      if (rowSeen_[row] && rowShooters[row] < 4 && plantShooter(row)) return true;
    }
  }
  return false;
}

}  // namespace app
