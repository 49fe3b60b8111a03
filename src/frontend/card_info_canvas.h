// The stage's video offer: an overlay kept for the whole run (the first copy survives scene
// loads, later copies drop this component). Switched on by the map's stage buttons and off by
// the ways back to the map, it offers a rewarded video only while a stage is being played
// (cards chosen, neither won nor lost, no pause standing) and only where the host can show
// one: then its in-stage button opens the video panel, and after every 40 s of such play the
// overlay opens the panel by itself and asks the host for an advertisement. The open panel
// holds the game's pause. Leaving the stage, whatever the way, closes the panel and starts
// the count again, so there is one offer at most. The host's message "OnVideoCallBack" (a
// watched rewarded video) adds 100 sun.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class CardInfoCanvas : public Component {
  LG_COMPONENT(CardInfoCanvas)
 public:
  static void Describe(TypeBuilder& t);
  static CardInfoCanvas* Instance() { return _instance.get(); }

  static constexpr int REWARD_SUN = 100;
  static constexpr float OFFER_PERIOD = 40;  // seconds of play between offers

  Ref<Button> viewVideoBtn;  // in-stage button; its object is shown and hidden
  Ref<GameObject> videoView;
  Ref<Button> returnbtn;
  Ref<Button> videoBtn;
  bool offerOn = false;  // switched on for the stage opened from the map
  float playTime = 0;    // seconds of play since the stage opened or the last offer

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows the in-stage button while an offer may be made, and makes the periodic one.
  void Update() override;

  void changeViewVideoBtn(bool isShow);
  void stopVideoCoroutine();  // the periodic offer stops (a won plant is presented)
  void OnVideoCallBack();
  // The stage is left: the panel closes and the count starts again.
  void LeaveStage();

  // Forgets the kept overlay (tests start runs afresh).
  static void ResetForTests();

 private:
  static inline bool dontDestroy = false;
  static inline Ref<CardInfoCanvas> _instance;

  bool MayOffer() const;
  void OnRerurnBtnClick();
  void onViewVideoBtnClick();
  void OnVideoBtnClick();
  void openVideoView();
  void closeVideoView();
};

}  // namespace game
