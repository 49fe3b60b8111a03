/*
 * Shows stage labels on one renderer through timed sequences. Show raises a counter and returns it
 * as a token; a sequence hands its token back to Hide, which acts only while that number is still
 * the newest.
 */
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
  all_.push_back(this);
  renderer = GetComponent<SpriteRenderer>();
  // The current count matches itself, so this hides the renderer whatever the count is.
  Hide(shown_);
}

void GameTips::OnDestroy() { std::erase(all_, Ref<GameTips>(this)); }

int GameTips::Show(const Sprite* label) {
  if (SpriteRenderer* r = renderer.get()) {
    r->sprite = label;
    r->SetEnabled(true);
  }
  return ++shown_;
}

void GameTips::Hide(int token) {
  if (token != shown_) return;
  if (SpriteRenderer* r = renderer.get()) r->SetEnabled(false);
}

Sequence GameTips::DoShowStart() {
  int token = shown_;
  for (const Sprite* label : startLabels) {
    token = Show(label);
    co_await WaitSeconds(0.6f);
    if (token != shown_) co_return;  // a newer label took over
  }
  // Three labels thus take 3 * 0.6 + 0.6 = 2.4 seconds; with an empty list only this wait runs.
  co_await WaitSeconds(0.6f);
  Hide(token);
}

Sequence GameTips::DoShowLabel(const Sprite* label, float time) {
  int token = Show(label);
  co_await WaitSeconds(time);
  // If the approaching label took token 1 and the final one then took 2, Hide(1) does nothing.
  Hide(token);
}

void GameTips::ShowStartTip() { StartSequence(DoShowStart()); }
void GameTips::ShowApproachingTip() { StartSequence(DoShowLabel(approachingLabel, 3)); }
void GameTips::ShowFinalTip() { StartSequence(DoShowLabel(finalLabel, 3)); }
void GameTips::ShowLostTip() { Show(lostLabel); }

}  // namespace game
