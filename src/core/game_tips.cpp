#include "core/game_tips.h"

namespace game {

LG_REGISTER_COMPONENT(GameTips);

void GameTips::Describe(TypeBuilder& t) {
  t.field("startLabels", &GameTips::startLabels);
  t.field("approachingLabel", &GameTips::approachingLabel);
  t.field("finalLabel", &GameTips::finalLabel);
  t.field("lostLabel", &GameTips::lostLabel);
  t.method("ShowStartTip", &GameTips::ShowStartTip);
  t.method("ShowApproachingTip", &GameTips::ShowApproachingTip);
  t.method("ShowFinalTip", &GameTips::ShowFinalTip);
  t.method("ShowLostTip", &GameTips::ShowLostTip);
}

void GameTips::Awake() {
  renderer = GetComponent<SpriteRenderer>();
  Hide();
}

void GameTips::Show(const Sprite* label) {
  if (SpriteRenderer* r = renderer.get()) {
    r->sprite = label;
    r->SetEnabled(true);
  }
}

void GameTips::Hide() {
  if (SpriteRenderer* r = renderer.get()) r->SetEnabled(false);
}

Sequence GameTips::DoShowStart() {
  if (SpriteRenderer* r = renderer.get()) r->SetEnabled(true);
  for (const Sprite* label : startLabels) {
    Show(label);
    co_await WaitSeconds(0.6f);
  }
  co_await WaitSeconds(0.6f);
  Hide();
}

Sequence GameTips::DoShowLabel(const Sprite* label, float time) {
  Show(label);
  co_await WaitSeconds(time);
  Hide();
}

void GameTips::ShowStartTip() { StartSequence(DoShowStart()); }
void GameTips::ShowApproachingTip() { StartSequence(DoShowLabel(approachingLabel, 3)); }
void GameTips::ShowFinalTip() { StartSequence(DoShowLabel(finalLabel, 3)); }
void GameTips::ShowLostTip() { Show(lostLabel); }

}  // namespace game
