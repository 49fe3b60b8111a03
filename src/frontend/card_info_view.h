// The almanac card view: one plant's card picture, sun cost, hit points, time and description
// from the text resource "carddata". On the map (OpenScreen buttons) it opens under "植物说明"
// and closing only hides it; in a stage, after a win, it presents the awarded plant under
// "新的植物", and closing leads to "Map". The view starts hidden; its children are found by
// the fixed names bg, bg/numParent/txt_cost|txt_hp|txt_time, bg/Barr/txt_info, bg/close,
// bg/card and bg/title; an optional bg/card/price writes the cost on the card picture's plate,
// an optional bg/txt_name the plant's name under it.
#pragma once

#include <vector>

#include "frontend/card_info.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class CardInfoView : public Component {
  LG_COMPONENT(CardInfoView)
 public:
  static void Describe(TypeBuilder& t);
  static CardInfoView* Instance() { return _instance.get(); }

  Ref<GameObject> bg;
  Ref<GameObject> numParent;
  Ref<Text> txt_cost;
  Ref<Text> txt_hp;
  Ref<Text> txt_time;
  Ref<Text> txt_info;
  Ref<Button> close;
  Ref<Image> card;
  Ref<Text> cardPrice;
  Ref<Text> txt_name;
  Ref<Text> title;
  std::vector<CardInfo> cardInfos;         // read from "carddata" when the view is created
  const AudioClip* rewardMusic = nullptr;  // looped in a stage once the win jingle is over

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnShow(int index);
  void CloseClick();

 private:
  Sequence RewardMusic();

  static inline Ref<CardInfoView> _instance;
};

// An almanac button on the map: opens the view for its plant.
class OpenScreen : public Component {
  LG_COMPONENT(OpenScreen)
 public:
  static void Describe(TypeBuilder& t);
  int cardId = 0;  // card index of the plant

  void GoToNextScreen();
};

}  // namespace game
