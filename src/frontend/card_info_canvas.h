// The stage's video offer: an overlay kept for the whole run (the first copy survives scene
// loads, later copies drop this component). Switched on by the map's stage buttons, it shows
// an in-stage button that opens the video panel, and every 40 s of game time opens the panel
// by itself, asks the host for an advertisement and pauses the game. The host's message
// "OnVideoCallBack" (a watched rewarded video) adds 100 sun.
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
  static constexpr float OFFER_PERIOD = 40;  // seconds of game time between offers

  Ref<Button> viewVideoBtn;  // in-stage button; its object is shown and hidden
  Ref<GameObject> videoView;
  Ref<Button> returnbtn;
  Ref<Button> videoBtn;
  SequenceHandle videoCoroutine;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The in-stage button rests while the game stands still (pause menu, the panel itself), so
  // returning from the panel cannot restart a game the player paused.
  void Update() override;

  void changeViewVideoBtn(bool isShow);
  void stopVideoCoroutine();
  void OnVideoCallBack();

  // Forgets the kept overlay (tests start runs afresh).
  static void ResetForTests();

 private:
  static inline bool dontDestroy = false;
  static inline Ref<CardInfoCanvas> _instance;

  void OnRerurnBtnClick();
  void onViewVideoBtnClick();
  void OnVideoBtnClick();
  void closeVideoView();  // hides the panel; the game goes on unless a pause holds it
  Sequence wait(float time, bool isShow);
  Sequence ShowVideoView();
};

}  // namespace game
