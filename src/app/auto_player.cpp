// The scripted player's turn: every moment it thinks, it looks, puts a card in hand into its
// cell, picks cards, collects sun, then plants; and its hands, pressing as an input script does.
#include "app/auto_player.h"

#include "app/auto_player_sight.h"
#include "core/stage_map.h"
#include "core/sun.h"
#include "effects/tweens.h"
#include "platform/audio/audio.h"
#include "platform/drawing/camera.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace {

constexpr double kThink = 0.15;  // seconds between two actions, about a quick player's pace
constexpr double kReact = 0.5;   // before the first: the stage has come up on screen

using sight::Covered;
using sight::Live;

}  // namespace

void AutoPlayer::Press(Vec3 world) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Press;
  a.x = world.x;
  a.y = world.y;
  hands_.Act(a);
}

void PressMiddleOf(ScriptPlayer& hands, GameObject* control) {
  auto* rt = control ? control->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Rect r = rt->screenRect();
  ScriptAction a;
  a.kind = ScriptAction::Kind::PressScreen;
  a.x = r.x + r.width / 2;
  a.y = r.y + r.height / 2;
  hands.Act(a);
}

void AutoPlayer::PressUi(GameObject* button) { PressMiddleOf(hands_, button); }

void AutoPlayer::BeforeStep(double frameTime) {
  if (stage_.empty()) {
    stage_ = Engine::Current().activeScene();
    nextThink_ = frameTime + kReact;
    // Only this stage's win counts: an earlier stage's music is no news.
    if (AudioSystem* audio = AudioSystem::Get()) audioSeen_ = audio->events().size();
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
    // Under the shovel slot or a card a press would lift that instead, again and again.
    const Collider2D* top = Physics2D::OverlapPoint({p.x, p.y});
    if (!top || !top->gameObject().GetComponent<game::Sun>()) continue;
    Press(p);
    return true;
  }
  return false;
}

}  // namespace app
