// The scripted player looking at the screen: the sun counter, the cards in the bar, the
// zombies walking in (how tough they look, a pole in their hands), the plants on the lawn row
// by row, and the stage's end (its win music, or its lost label).
#include "app/auto_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/game_controller.h"
#include "core/game_tips.h"
#include "core/stage_map.h"
#include "plants/scared_shroom.h"
#include "platform/audio/audio.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "zombies/zombie_healthy.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace {

using sight::Inside;
using sight::kCols;
using sight::kLawnEdge;
using sight::kRows;
using sight::Live;
using sight::Plain;
using sight::PlantAt;
using sight::Standing;
using sight::TraitsOf;
using sight::TraitsOfPlant;

using Role = AutoPlayer::Role;
using Traits = AutoPlayer::Traits;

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

// A timid mushroom hiding from a zombie near it: it does not shoot.
bool Cowering(const GameObject* plant) {
  const auto* timid = plant ? plant->GetComponent<game::ScaredShroom>() : nullptr;
  return timid && timid->IsCrying();
}

constexpr float kHopperShare = 200;  // threat a hopper lends each neighbouring row

// How tough a zombie looks: its headgear tells. A runner's body is light, but it closes on
// the house twice as fast, so its row wants fire as soon as a slower zombie of twice its hp.
float ArmourHp(const std::string& name) {
  if (name.find("bucket") != std::string::npos) return 1370;
  if (name.find("crate") != std::string::npos) return 1370;  // 1100 of crate before the body
  if (name.find("runner") != std::string::npos) return 440;
  if (name.find("hopper") != std::string::npos) return 360;  // it may turn up in any row
  if (name.find("cone") != std::string::npos) return 640;
  if (name.find("pole") != std::string::npos) return 430;
  if (name.find("paper") != std::string::npos) return 400;
  return 270;
}

}  // namespace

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
  for (const Ref<game::GameTips>& ref : game::GameTips::All()) {
    const game::GameTips* tips = ref.get();
    // An object shows the labels of its first one.
    if (!tips || tips->gameObject().GetComponent<game::GameTips>() != tips || !tips->lostLabel)
      continue;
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
  const float right =
      cam ? std::min(cam->ViewportToWorldPoint({1, 1, 0}).x, sight::kSightEdge) : kLawnEdge;
  const Standing standing;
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
    if (auto* z = go->GetComponent<game::ZombieHealthy>(); z && z->hp > 0 && standing(go)) {
      const Vec3 p = go->transform().position();
      if (p.x > right) continue;  // not on screen yet
      int row = static_cast<int>(std::lround(StageMap::GetPlantPos(0, 0).y - p.y));
      if (row < 0 || row >= kRows) continue;
      ++zombiesInRow_[row];
      threat_[row] += ArmourHp(go->name);
      // A hopper will be in a neighbouring row before long: those rows want fire too.
      if (go->name.find("hopper") != std::string::npos) {
        if (row > 0) threat_[row - 1] += kHopperShare;
        if (row < kRows - 1) threat_[row + 1] += kHopperShare;
      }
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
        row.shooters += t.ahead;
        row.hiding += t.ahead && Cowering(plant);
        row.frontShooter = c;
        // Its shots into the rows beside it count there too: along the row as a shooter's,
        // slantwise as a lesser help.
        for (int n = std::max(0, r - t.reach); n <= std::min(kRows - 1, r + t.reach); ++n) {
          if (n == r) continue;
          rows_[n].shooters += t.ahead;
          rows_[n].beside += !t.ahead;
        }
      }
      if (t.role == Role::Wall) {
        row.wallCol = c;
        row.tallWall = t.tall;
      }
      // A torchwood heads the shooters' line: a wall or a shell goes in front of it.
      if (t.role == Role::Other && sight::Burns(Prefab::Load(plant->name))) row.frontShooter = c;
    }
  }
}

}  // namespace app
