// The scripted player through the campaign: the map's newest stage, the stage, the almanac page
// of its award, the map again.
#include "app/auto_campaign.h"

#include <cstdio>
#include <cstdlib>

#include "app/auto_player_sight.h"
#include "frontend/button_settings.h"
#include "frontend/card_info_view.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace app {

using namespace lg;

namespace {

using sight::Live;

constexpr double kReact = 0.5;      // a new screen has come up before the first press
constexpr double kPace = 1.0;       // between presses on the same screen
constexpr double kStageCap = 1200;  // the longest one stage may take, as a single stage's run
constexpr int kTries = 3;           // plays of one stage before the campaign counts as lost

// A campaign stage's button on the map ("Stage12"), and its number, or 0.
int StageButton(const GameObject* go) {
  if (!go->name.starts_with("Stage") || go->name.size() <= 5) return 0;
  const auto* unlock = go->GetComponent<game::LevelManagerUnlocked>();
  return unlock ? unlock->Level : 0;
}

}  // namespace

void CampaignPlayer::Begin(double frameTime) {
  begun_ = true;
  int buttons = 0;
  if (!GameObject::Find("GameController")) {
    for (GameObject* go : Engine::Current().objects()) buttons += StageButton(go) > 0;
  }
  campaign_ = buttons > 0;
  cap_ = kStageCap * (campaign_ ? buttons : 1);
  name_ = campaign_ ? "campaign" : "";
  nextPress_ = frameTime + kReact;
}

void CampaignPlayer::End(const std::string& outcome, double frameTime) {
  outcome_ = outcome;
  endTime_ = frameTime;
}

void CampaignPlayer::BeforeStep(double frameTime) {
  if (!begun_) Begin(frameTime);
  if (!campaign_) {
    // One stage: its own player, as it always was.
    if (!stage_) stage_ = std::make_unique<AutoPlayer>(hands_);
    stage_->BeforeStep(frameTime);
    name_ = stage_->stage();
    outcome_ = stage_->outcome();
    endTime_ = stage_->endTime();
    return;
  }
  if (finished()) return;
  const std::string scene = Engine::Current().activeScene();
  if (stage_) {
    stage_->BeforeStep(frameTime);
    if (stage_->finished() && !stageRecorded_) {
      stageRecorded_ = true;
      char line[160];
      std::snprintf(line, sizeof line, "%s %s at %.1f s", stage_->stage().c_str(),
                    stage_->outcome().c_str(), stage_->endTime());
      lines_.push_back(line);
      nextPress_ = frameTime + kPace;
      if (stage_->outcome() == "won") {
        won_.insert(stage_->stage());
      } else if (++losses_ >= kTries) {
        End("lost", frameTime);
        return;
      }
    }
    if (scene == stage_->stage()) {
      if (stage_->finished()) AfterStage(frameTime);
      return;
    }
    stage_.reset();  // back on the map
    nextPress_ = frameTime + kReact;
  }
  if (GameObject::Find("GameController")) {
    stage_ = std::make_unique<AutoPlayer>(hands_);
    stageRecorded_ = false;
    pageSeen_ = false;
    stage_->BeforeStep(frameTime);
    return;
  }
  OnMap(frameTime);
}

// A win shows the almanac page of its award: closed, it leads to the map. After a loss a press
// anywhere opens the stage's menu, whose map button leads back.
void CampaignPlayer::AfterStage(double frameTime) {
  if (frameTime < nextPress_) return;
  if (stage_->outcome() == "won") {
    game::CardInfoView* view = game::CardInfoView::Instance();
    Button* close = view ? view->close.get() : nullptr;
    if (!close || !Live(&view->gameObject()) || !Live(&close->gameObject())) return;
    // The page is read a moment first; the line says which plant it showed.
    if (!pageSeen_) {
      pageSeen_ = true;
      nextPress_ = frameTime + kPace;
      const Image* card = view->card.get();
      if (card && card->sprite) lines_.back() += " (award " + card->sprite->name + ")";
      return;
    }
    PressMiddleOf(hands_, &close->gameObject());
  } else if (GameObject* map = GameObject::Find("btn_map"); Live(map)) {
    PressMiddleOf(hands_, map);  // the menu is open: back to the map
  } else {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Press;
    hands_.Act(a);
  }
  nextPress_ = frameTime + kPace;
}

// The newest stage the map has released: pressed (its page turned to first), unless it is won
// already, which ends the campaign.
void CampaignPlayer::OnMap(double frameTime) {
  if (frameTime < nextPress_) return;
  nextPress_ = frameTime + kPace;
  GameObject* newest = nullptr;
  int level = 0, shownFrom = 0;  // the lowest stage number on the page open
  for (GameObject* go : Engine::Current().objects()) {
    const int n = StageButton(go);
    if (n > 0 && Live(go) && (!shownFrom || n < shownFrom)) shownFrom = n;
    const auto* button = n > level ? go->GetComponent<Button>() : nullptr;
    if (button && button->interactable) newest = go, level = n;
  }
  if (!newest) {
    End("lost", frameTime);  // not even the first stage is open
    return;
  }
  if (won_.count(newest->name)) {
    End("won", frameTime);
    return;
  }
  // On another page: the arrow towards it turns there first.
  if (!Live(newest)) {
    GameObject* arrow = GameObject::Find(shownFrom && level < shownFrom ? "btn_prev" : "btn_next");
    if (Live(arrow)) PressMiddleOf(hands_, arrow);
    return;
  }
  if (!tried_.count(newest->name)) losses_ = 0;
  tried_.insert(newest->name);
  PressMiddleOf(hands_, newest);
}

}  // namespace app
