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
#include "plants/pumpkin_grow.h"
#include "plants/scared_shroom.h"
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
constexpr float kLawnEdge = 5.6f;                  // a zombie left of this is on the lawn
constexpr int kMostProducers = 8;                  // under a sky that drops sun; two more without
constexpr int kRowOrder[kRows] = {2, 1, 3, 0, 4};  // middle rows first
// Hit points the armour shows, roughly, and what one shooter wears down as a row's zombies
// walk the lawn.
constexpr float kShooterShare = 450;

using sight::Covered;
using sight::Live;
using sight::PlantAt;
using sight::Standing;

using Role = AutoPlayer::Role;
using Traits = AutoPlayer::Traits;

Traits Plain(Role role) {
  Traits t;
  t.role = role;
  return t;
}

// What a card's picture promises, read from the plant's template as the almanac tells it.
Traits TraitsOf(const Prefab* plant) {
  Traits t;
  if (!plant) return t;
  const Json& root = plant->root;
  t.tall = root.value("tag", "") == "UnableJump";
  const Json* comps = root.contains("components") ? &root["components"] : nullptr;
  if (!comps || !comps->is_array()) return t;
  for (const Json& c : *comps) {
    const std::string type = c.value("type", "");
    if (type == "PumpkinGrow") return Plain(Role::Shell);
    if (type == "CherryBomb" || type == "Jalapeno" || type == "DoomShroom" || type == "IceShroom" ||
        type == "Squash" || type == "Chomper" || type == "PotatoMine")
      return Plain(Role::Instant);
    if (type == "UpgradePlantGrow") t.upgrades = c.value("targetPlantTag", "");
    if (type == "GatlingPeaGrow") t.upgrades = "Repeater";
    if (type == "PlantSun" || type == "SunShroom") t.role = Role::Producer;
    if (t.role == Role::Producer) continue;
    if (type == "PlantShoot" || type == "SplitPea" || type == "Threepeater" ||
        type == "Starfruit" || type == "FumeShroom" || type == "GloomShroom") {
      t.role = Role::Shooter;
      // The fumes reach a few cells; a spore puff about as far.
      const bool fume = type == "FumeShroom" || type == "GloomShroom";
      t.shortReach = t.shortReach || fume || c.value("range", 100.0) < 4;
    }
    if (type == "CrackPlantHealthy" && t.role == Role::Other) t.role = Role::Wall;
  }
  return t;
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
    case Role::Shell:
      return 4;
    default:
      return 5;
  }
}

// Picked lowest first: a sun producer, a card that costs nothing, then a card of each role in
// turn (the role picked least so far first), cheapest first, as sun is what runs short;
// upgrades last.
struct Hand {
  std::array<int, 6> byRole{};
  bool freeCard = false;
};
int PickRank(const Traits& t, int price, int instantRank, const Hand& hand) {
  const auto role = static_cast<size_t>(RoleRank(t.role));
  if (t.role == Role::Producer && !hand.byRole[role]) return -1000000;
  if (price == 0 && t.upgrades.empty() && !hand.freeCard) return -500000;
  const int rank = t.upgrades.empty() ? RoleRank(t.role) : 5;
  return (hand.byRole[role] * 10 + rank) * 100000 + (t.role == Role::Instant ? instantRank : price);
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

Traits TraitsOfPlant(const GameObject* plant) {
  return plant ? TraitsOf(Prefab::Load(plant->name)) : Traits{};
}

// The plant a shell holds, or the plant itself.
const GameObject* Inside(const GameObject* plant) {
  const auto* shell = plant ? plant->GetComponent<game::PumpkinGrow>() : nullptr;
  if (!shell) return plant;
  const GameObject* inner = shell->innerPlant.get();
  return Live(inner) ? inner : nullptr;
}

// A timid mushroom hiding from a zombie near it: it does not shoot.
bool Cowering(const GameObject* plant) {
  const auto* timid = plant ? plant->GetComponent<game::ScaredShroom>() : nullptr;
  return timid && timid->IsCrying();
}

bool Shelled(const GameObject* plant) { return plant && plant->GetComponent<game::PumpkinGrow>(); }

// How tough a zombie looks: its headgear tells.
float ArmourHp(const std::string& name) {
  if (name.find("bucket") != std::string::npos) return 1370;
  if (name.find("cone") != std::string::npos) return 640;
  if (name.find("pole") != std::string::npos) return 430;
  if (name.find("paper") != std::string::npos) return 400;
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
  nearestVaulter_.fill(1e9f);
  zombies_.clear();
  const Camera* cam = Camera::main();
  const float right = cam ? cam->ViewportToWorldPoint({1, 1, 0}).x : kLawnEdge;
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    if (go->CompareTag("Card")) {
      auto* card = go->GetComponent<game::Card>();
      auto* r = go->GetComponent<SpriteRenderer>();
      if (!card || !r) continue;
      bar_.push_back({go, TraitsOf(card->plant), card->price,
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
      // A pole still in its hands: it will vault the first plant it meets.
      const GameObject* pole = go->transform().Find("zombie/pole");
      if (pole && pole->activeInHierarchy()) {
        vaultersSeen_ = true;
        nearestVaulter_[row] = std::min(nearestVaulter_[row], p.x);
      }
    }
  }
}

bool AutoPlayer::PickCards() {
  if (started_) return false;
  // The dialog's cards still on offer, and the hand picked so far (greyed in the offer).
  struct Candidate {
    GameObject* go;
    Traits traits;
    int price;
    int instantRank;  // among the plants that act once, lower first
  };
  std::vector<Candidate> offer;
  Hand hand;
  game::CardSelect* dialog = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    if (auto* s = go->GetComponent<game::CardSelect>()) dialog = s;
    if (!go->CompareTag("SelectingCard")) continue;
    auto* card = go->GetComponent<game::Card>();
    auto* r = go->GetComponent<SpriteRenderer>();
    if (!card || !r) continue;
    if (r->sprite != card->enableSprite) {  // greyed: picked already
      const Traits t = TraitsOf(card->plant);
      ++hand.byRole[static_cast<size_t>(RoleRank(t.role))];
      hand.freeCard = hand.freeCard || card->price == 0;
      continue;
    }
    offer.push_back({go, TraitsOf(card->plant), card->price, InstantPickRank(card->plant)});
  }
  if (dialog) {
    // The offer is laid out in the dialog's first frame: wait until it shows.
    const int picked = static_cast<int>(dialog->selectedCards.size());
    if (offer.empty() && picked == 0) return true;
    if (!offer.empty() && picked < dialog->maxCardNumber) {
      // The lowest rank; of equals, the first in the offer.
      auto rank = [&](const Candidate& c) {
        return PickRank(c.traits, c.price, c.instantRank, hand);
      };
      const auto pick = std::min_element(
          offer.begin(), offer.end(),
          [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
      Press(pick->go->transform().position());
      return true;
    }
    if (GameObject* start = dialog->StartButton.get(); Live(start)) {
      PressUi(start);
      started_ = true;
      return true;
    }
    return false;
  }
  // The old-style dialog: only a start button.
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
    // Sun falling from the sky: producers are less needed.
    if (auto* fall = go->GetComponent<game::MoveBy>(); fall && fall->enabled()) skySunSeen_ = true;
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
    if (TraitsOfPlant(PlantAt(row, col)).role != Role::Producer) continue;
    Press(slot->transform().position());
    pendingRow_ = row;  // the cell press digs it up
    pendingCol_ = col;
    return true;
  }
  return false;
}

void AutoPlayer::LookAtLawn() {
  producers_ = 0;
  rows_.fill({});
  for (int r = 0; r < kRows; ++r) {
    RowView& row = rows_[r];
    for (int c = 0; c < kCols; ++c) {
      const GameObject* top = PlantAt(r, c);
      if (!top) continue;
      row.frontPlant = c;
      const GameObject* plant = Inside(top);
      // An empty shell stands in the way as a wall does.
      const Traits t = plant ? TraitsOfPlant(plant) : Plain(Role::Wall);
      producers_ += t.role == Role::Producer;
      if (t.role == Role::Shooter) {
        ++row.shooters;
        row.hiding += Cowering(plant);
        row.frontShooter = c;
      }
      if (t.role == Role::Wall) {
        row.wallCol = c;
        row.tallWall = t.tall;
      }
    }
  }
}

const AutoPlayer::CardView* AutoPlayer::Best(Role role) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role == role && c.traits.upgrades.empty() && c.usable &&
        (!pick || c.price > pick->price))
      pick = &c;
  }
  return pick;
}

// Without hurry: the strongest card not cooling down, or nothing while its sun is short.
const AutoPlayer::CardView* AutoPlayer::Strongest(Role role) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role == role && c.traits.upgrades.empty() && !c.cooling &&
        (!pick || c.price > pick->price))
      pick = &c;
  }
  if (pick && pick->usable) return pick;
  // Worth waiting for only when its sun is nearly there.
  return pick && pick->price > sun_ + 60 ? Best(role) : nullptr;
}

// A tall wall, or any other wall first when `tall` is false.
const AutoPlayer::CardView* AutoPlayer::BestWall(bool tall) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role != Role::Wall || !c.traits.upgrades.empty() || !c.usable) continue;
    if (tall && !c.traits.tall) continue;
    if (!pick || (pick->traits.tall && !c.traits.tall) ||
        (pick->traits.tall == c.traits.tall && c.price > pick->price))
      pick = &c;
  }
  return pick;
}

bool AutoPlayer::PlantCard(const CardView* card, int row, int col) {
  if (!card || col < 0 || sun_ - card->price < reserve_) return false;
  return TakeCardTo(*card, row, col);
}

// Never right under the front zombie; the back two columns are the producers'. A short-reach
// shooter stands near the front, just behind the row's wall.
int AutoPlayer::ShooterCol(int row, const Traits& shooter) const {
  const int behind = std::min(6, static_cast<int>((nearestZombie_[row] + 1.5f) / 0.8f) - 1);
  if (shooter.shortReach) {
    const int wall = rows_[row].wallCol;
    for (int c = std::min(behind, wall >= 2 ? wall - 1 : 5); c >= 2; --c) {
      if (!PlantAt(row, c)) return c;
    }
  } else {
    for (int c = 2; c <= behind; ++c) {
      if (!PlantAt(row, c)) return c;
    }
  }
  return PlantAt(row, 1) ? -1 : 1;
}

bool AutoPlayer::PlantShooter(int row, bool hurry) {
  const CardView* card = hurry ? Best(Role::Shooter) : Strongest(Role::Shooter);
  return card && PlantCard(card, row, ShooterCol(row, card->traits));
}

bool AutoPlayer::PlantProducer() {
  for (int col = 0; col < 2; ++col) {
    for (int row : kRowOrder) {
      if (!PlantAt(row, col)) return PlantCard(Best(Role::Producer), row, col);
    }
  }
  return false;
}

int AutoPlayer::Need(int row) const {
  if (threat_[row] <= 0) return 0;
  return std::min(5, std::max(1, static_cast<int>(std::ceil(threat_[row] / kShooterShare))));
}

// A zombie on the lawn in a row with nothing to shoot it.
bool AutoPlayer::DefendOpenRows() {
  int cheapestShooter = 0;
  for (const CardView& c : bar_) {
    if (c.traits.role == Role::Shooter && c.traits.upgrades.empty() &&
        (!cheapestShooter || c.price < cheapestShooter))
      cheapestShooter = c.price;
  }
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!zombiesInRow_[row] || nearestZombie_[row] >= kLawnEdge || v.shooters > v.hiding) continue;
    if (PlantShooter(row, true)) return true;
    // No room behind the zombie: dig up a sun producer there to make room for a shooter.
    if (Best(Role::Shooter) && nearestZombie_[row] > 0.5f && DigProducerBehind(row)) return true;
    // No shooter to hand: a wall stalls the zombie until one is.
    int col = std::min(4, static_cast<int>((nearestZombie_[row] + 1.0f) / 0.8f));
    if (rows_[row].wallCol < 0 && col >= 1 && !PlantAt(row, col) &&
        PlantCard(BestWall(false), row, col))
      return true;
    reserve_ = cheapestShooter;
  }
  return false;
}

// A card that costs nothing is played whenever it is ready, in the row that lacks fire most.
bool AutoPlayer::PlantFreeShooter() {
  const CardView* card = nullptr;
  for (const CardView& c : bar_) {
    if (c.price == 0 && c.usable && c.traits.role == Role::Shooter && c.traits.upgrades.empty())
      card = &c;
  }
  if (!card) return false;
  int best = -1;
  float bestLack = 0;
  for (int row : kRowOrder) {
    if (!rowSeen_[row]) continue;
    const float lack = threat_[row] / kShooterShare - static_cast<float>(rows_[row].shooters);
    if (lack <= 0 && rows_[row].shooters >= 3) continue;
    if (best < 0 || lack > bestLack) best = row, bestLack = lack;
  }
  return best >= 0 && PlantCard(card, best, ShooterCol(best, card->traits));
}

// A pole-vaulter clears the first plant it meets: that one should be a tall wall, or else
// something cheap in front of the row's defence, so that it lands before the wall.
bool AutoPlayer::MeetVaulters() {
  for (int row : kRowOrder) {
    const float vx = nearestVaulter_[row];
    if (vx >= kLawnEdge + 2) continue;
    int first = -1;  // the front plant it has not passed yet
    for (int c = 0; c < kCols; ++c) {
      if (PlantAt(row, c) && StageMap::GetPlantPos(row, c).x < vx) first = c;
    }
    // Nothing to vault: the row gets its shooter first. A plant far forward is a decoy already.
    if (first < 0 || first > 5) continue;
    const GameObject* inner = Inside(PlantAt(row, first));
    if (inner && TraitsOfPlant(inner).tall) continue;
    const int col = first + 1;
    // It decides on the plant within its reach: the new one must be the first it meets.
    if (col >= kCols || vx - StageMap::GetPlantPos(row, col).x < 1.0f) continue;
    if (PlantCard(BestWall(true), row, col)) return true;
    const CardView* cheapest = nullptr;
    for (const CardView& c : bar_) {
      if (c.usable && c.traits.upgrades.empty() && c.traits.role != Role::Shell && c.price <= 50 &&
          (!cheapest || c.price < cheapest->price))
        cheapest = &c;
    }
    if (PlantCard(cheapest, row, col)) return true;
  }
  return false;
}

// Once a pole-vaulter has been seen, every defended row gets a tall wall in front, as sun allows.
bool AutoPlayer::WallForVaulters() {
  if (!vaultersSeen_) return false;
  const CardView* tall = BestWall(true);
  if (!tall) return false;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!v.shooters || (v.wallCol == v.frontPlant && v.tallWall)) continue;
    const int col = std::max(v.frontPlant + 1, 4);
    if (col >= kCols - 1 || StageMap::GetPlantPos(row, col).x + 0.9f > nearestZombie_[row])
      continue;
    if (PlantCard(tall, row, col)) return true;
  }
  return false;
}

// A shell over the front shooter of a row whose zombies come close, before they bite it.
bool AutoPlayer::ShieldFrontShooters() {
  const CardView* shell = Best(Role::Shell);
  if (!shell) return false;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (v.frontShooter < 0 || v.wallCol > v.frontShooter) continue;
    if (Shelled(PlantAt(row, v.frontShooter))) continue;
    const float gap = nearestZombie_[row] - StageMap::GetPlantPos(row, v.frontShooter).x;
    if (gap > 0.9f && gap < 2.5f && PlantCard(shell, row, v.frontShooter)) return true;
  }
  return false;
}

// A wall in front of a defended row whose zombies come close.
bool AutoPlayer::WallCloseRows() {
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!zombiesInRow_[row] || v.wallCol >= 0 || nearestZombie_[row] > 3.5f) continue;
    // An undefended row only gets a wall to stall a zombie that is nearly through.
    if (!v.shooters && nearestZombie_[row] > 1.5f) continue;
    int col = std::max(v.frontShooter + 1, 3);
    if (StageMap::GetPlantPos(row, col).x + 0.2f < nearestZombie_[row] && !PlantAt(row, col) &&
        PlantCard(BestWall(false), row, col))
      return true;
  }
  return false;
}

// An upgrade goes onto its plant in the busiest row, the front one first, once the sun
// producers stand and some sun is left over.
bool AutoPlayer::Upgrade() {
  if (producers_ < 4) return false;
  for (const CardView& card : bar_) {
    if (card.traits.upgrades.empty() || !card.usable || sun_ - card.price < 50) continue;
    int bestRow = -1, bestCol = -1;
    for (int row : kRowOrder) {
      for (int c = kCols - 1; c >= 0; --c) {
        const GameObject* plant = Inside(PlantAt(row, c));
        if (!plant || !plant->CompareTag(card.traits.upgrades)) continue;
        if (bestRow < 0 || threat_[row] > threat_[bestRow]) bestRow = row, bestCol = c;
        break;
      }
    }
    if (bestRow >= 0 && PlantCard(&card, bestRow, bestCol)) return true;
  }
  return false;
}

bool AutoPlayer::Plant() {
  if (PlantInstant()) return true;
  LookAtLawn();
  reserve_ = 0;
  if (DefendOpenRows() || MeetVaulters()) return true;
  if (producers_ < 3 && PlantProducer()) return true;
  if (PlantFreeShooter()) return true;
  // A row whose zombies come close with too little fire.
  bool danger = false;
  for (int row : kRowOrder) {
    if (nearestZombie_[row] < 2.5f && rows_[row].shooters < Need(row)) {
      danger = true;
      if (PlantShooter(row, true)) return true;
    }
  }
  // While the zombies are far, sun first.
  if (!danger && producers_ < 6 && PlantProducer()) return true;
  if (WallForVaulters()) return true;
  // Where the crowd is, more fire.
  for (int row : kRowOrder) {
    if (rows_[row].shooters < Need(row) && PlantShooter(row, false)) return true;
  }
  if (producers_ < kMostProducers + (skySunSeen_ ? 0 : 2) && PlantProducer()) return true;
  if (ShieldFrontShooters() || WallCloseRows() || Upgrade()) return true;
  // Every row a zombie has walked gets two shooters, then four, as sun allows.
  for (int row : kRowOrder) {
    if (rowSeen_[row] && rows_[row].shooters < 2 && PlantShooter(row, false)) return true;
  }
  if (sun_ >= 250) {
    for (int row : kRowOrder) {
      if (rowSeen_[row] && rows_[row].shooters < 4 && PlantShooter(row, false)) return true;
    }
  }
  return false;
}

}  // namespace app
