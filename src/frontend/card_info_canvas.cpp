/*
 * Offers a video for sun during stages, from one canvas that is kept across scene loads.
 * changeViewVideoBtn(true) shows the offer button after a short delay and starts a loop that opens
 * the panel every OFFER_PERIOD; the button opens the same panel on demand. Opening it sets the
 * time scale to 0, and closeVideoView restores it unless ButtonPause holds the game.
 */
#include "frontend/card_info_canvas.h"

#include "ads/advertising_system.h"
#include "core/game_model.h"
#include "frontend/button_pause.h"

namespace game {

LG_REGISTER_COMPONENT(CardInfoCanvas);

void CardInfoCanvas::Describe(TypeBuilder& t) {
  t.field("viewVideoBtn", &CardInfoCanvas::viewVideoBtn);
  t.field("videoView", &CardInfoCanvas::videoView);
  t.field("returnbtn", &CardInfoCanvas::returnbtn);
  t.field("videoBtn", &CardInfoCanvas::videoBtn);
  t.method("changeViewVideoBtn", &CardInfoCanvas::changeViewVideoBtn);
  t.method("stopVideoCoroutine", &CardInfoCanvas::stopVideoCoroutine);
  t.method("OnVideoCallBack", &CardInfoCanvas::OnVideoCallBack);
}

// Clears both statics, so the next canvas to wake is taken as the first.
void CardInfoCanvas::ResetForTests() {
  dontDestroy = false;
  _instance = nullptr;
}

void CardInfoCanvas::Awake() {
  if (dontDestroy && _instance) {
    // Removes only this component, not its object; the earlier canvas stays the instance.
    Destroy(this);
    return;
  }
  DontDestroyOnLoad(&gameObject());
  dontDestroy = true;
  if (!_instance) _instance = this;
}

void CardInfoCanvas::OnEnable() {
  // A duplicate turned away in Awake must not wire its buttons.
  if (_instance.get() != this) return;
  if (Button* b = returnbtn.get()) b->onClick.AddListener([this] { OnRerurnBtnClick(); });
  if (Button* b = viewVideoBtn.get()) b->onClick.AddListener([this] { onViewVideoBtnClick(); });
  if (Button* b = videoBtn.get()) b->onClick.AddListener([this] { OnVideoBtnClick(); });
}

void CardInfoCanvas::OnDisable() {
  for (const Ref<Button>& ref : {returnbtn, viewVideoBtn, videoBtn}) {
    // Keeps a later OnEnable from stacking a second listener and running each click twice.
    // Listeners added by other code are dropped too.
    if (Button* b = ref.get()) b->onClick.RemoveAllListeners();
  }
}

void CardInfoCanvas::Update() {
  // While the game stands still the offer cannot be clicked, so the panel is not opened over a
  // pause this way.
  if (Button* b = viewVideoBtn.get()) b->interactable = Time::timeScale() != 0;
}

void CardInfoCanvas::changeViewVideoBtn(bool isShow) {
  float delay = 0;
  if (isShow) {
    // The handle is kept because the loop can be stopped only through it.
    videoCoroutine = StartSequence(ShowVideoView());
    delay = 0.3f;
  } else if (videoCoroutine) {
    StopSequence(videoCoroutine);
    videoCoroutine = {};
  }
  StartSequence(wait(delay, isShow));
}

void CardInfoCanvas::stopVideoCoroutine() {
  if (videoCoroutine) StopSequence(videoCoroutine);
  videoCoroutine = {};
}

// The reward is paid here, not in OnVideoBtnClick, which just requests the ad and closes the
// panel.
void CardInfoCanvas::OnVideoCallBack() { GameModel::GetInstance().sun += REWARD_SUN; }

void CardInfoCanvas::OnRerurnBtnClick() { closeVideoView(); }

void CardInfoCanvas::onViewVideoBtnClick() {
  if (GameObject* view = videoView.get()) view->SetActive(true);
  Time::SetTimeScale(0);
}

void CardInfoCanvas::OnVideoBtnClick() {
  AdvertisingSystem::ADShowAward("100");
  closeVideoView();
}

// The window can lose focus while the panel is open, and the stage menu then pauses the game
// over it; that pause is the menu's to end, so closing the panel leaves it standing.
void CardInfoCanvas::closeVideoView() {
  if (GameObject* view = videoView.get()) view->SetActive(false);
  ButtonPause* pause = ButtonPause::Instance();
  if (!pause || !pause->isStop) Time::SetTimeScale(1);
}

Sequence CardInfoCanvas::wait(float time, bool isShow) {
  co_await WaitSeconds(time);
  // The button is looked up after the wait, as it may have gone in the meantime.
  if (Button* b = viewVideoBtn.get()) b->gameObject().SetActive(isShow);
}

Sequence CardInfoCanvas::ShowVideoView() {
  for (;;) {
    // Waiting first keeps the panel from opening the moment a stage begins.
    co_await WaitSeconds(OFFER_PERIOD);
    if (GameObject* view = videoView.get()) view->SetActive(true);
    AdvertisingSystem::ADShowTable();
    Time::SetTimeScale(0);
  }
}

}  // namespace game
