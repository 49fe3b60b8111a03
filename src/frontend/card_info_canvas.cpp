/*
 * Offers a video for extra sun during a stage, from an overlay kept across scene changes. Update
 * shows the offer button and counts unpaused play time; when the period is up, or the button is
 * pressed, the panel opens and holds the game's pause. The panel's buttons, switching the offer
 * off and leaving a scene all end in closeVideoView, which hides it and releases that hold.
 */
#include "frontend/card_info_canvas.h"

#include <memory>

#include "ads/advertising_system.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "core/game_pause.h"
#include "platform/host/host.h"

namespace game {

LG_REGISTER_COMPONENT(CardInfoCanvas);

namespace {
// Every way out of a stage is a scene change: the kept overlay hears of each one.
class StageLeaving : public EngineModule {
 public:
  void OnSceneUnloading() override {
    if (CardInfoCanvas* canvas = CardInfoCanvas::Instance()) canvas->LeaveStage();
  }
};
const ModuleRegistrar kRegistrar(8, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<StageLeaving>();
});
}  // namespace

void CardInfoCanvas::Describe(TypeBuilder& t) {
  t.field("viewVideoBtn", &CardInfoCanvas::viewVideoBtn);
  t.field("videoView", &CardInfoCanvas::videoView);
  t.field("returnbtn", &CardInfoCanvas::returnbtn);
  t.field("videoBtn", &CardInfoCanvas::videoBtn);
  t.field("offerOn", &CardInfoCanvas::offerOn);
  t.field("playTime", &CardInfoCanvas::playTime);
  t.method("changeViewVideoBtn", &CardInfoCanvas::changeViewVideoBtn);
  t.method("stopVideoCoroutine", &CardInfoCanvas::stopVideoCoroutine);
  t.method("OnVideoCallBack", &CardInfoCanvas::OnVideoCallBack);
}

void CardInfoCanvas::ResetForTests() {
  dontDestroy = false;
  _instance = nullptr;
}

void CardInfoCanvas::Awake() {
  // An overlay is already kept, so the newcomer removes itself and leaves the instance unchanged.
  if (dontDestroy && _instance) {
    Destroy(this);
    return;
  }
  DontDestroyOnLoad(&gameObject());
  dontDestroy = true;
  if (!_instance) _instance = this;
}

void CardInfoCanvas::OnEnable() {
  if (_instance.get() != this) return;
  // Added on each enable and cleared on each disable, so a press does not run its handler twice
  // after the overlay is toggled.
  if (Button* b = returnbtn.get()) b->onClick.AddListener([this] { OnRerurnBtnClick(); });
  if (Button* b = viewVideoBtn.get()) b->onClick.AddListener([this] { onViewVideoBtnClick(); });
  if (Button* b = videoBtn.get()) b->onClick.AddListener([this] { OnVideoBtnClick(); });
}

void CardInfoCanvas::OnDisable() {
  for (const Ref<Button>& ref : {returnbtn, viewVideoBtn, videoBtn}) {
    // Drops every listener of the button, including any added elsewhere.
    if (Button* b = ref.get()) b->onClick.RemoveAllListeners();
  }
}

bool CardInfoCanvas::MayOffer() const {
  return offerOn && Host::CanShowVideo() && GameController::Playing();
}

void CardInfoCanvas::Update() {
  const bool may = MayOffer();
  if (Button* b = viewVideoBtn.get()) {
    b->gameObject().SetActive(may);
    b->interactable = may && !GamePause::Paused();
  }
  // The count stands still here without being reset, so a pause only postpones the next offer.
  if (!may || GamePause::Paused()) return;
  playTime += Time::deltaTime();
  if (playTime < OFFER_PERIOD) return;
  // Opening zeroes playTime and takes the pause, which keeps the next frame from opening the panel
  // again.
  openVideoView();
  AdvertisingSystem::ADShowTable();
}

void CardInfoCanvas::changeViewVideoBtn(bool isShow) {
  offerOn = isShow;
  playTime = 0;
  if (!isShow) closeVideoView();
}

void CardInfoCanvas::stopVideoCoroutine() { offerOn = false; }

// Leaves offerOn as it is, so a restarted stage keeps its offer but counts a full period anew.
void CardInfoCanvas::LeaveStage() {
  closeVideoView();
  playTime = 0;
}

void CardInfoCanvas::OnVideoCallBack() { GameModel::GetInstance().sun += REWARD_SUN; }

void CardInfoCanvas::OnRerurnBtnClick() { closeVideoView(); }

void CardInfoCanvas::onViewVideoBtnClick() {
  // Checked again at the press, since the button's state dates from the last Update.
  if (MayOffer() && !GamePause::Paused()) openVideoView();
}

void CardInfoCanvas::OnVideoBtnClick() {
  // No sun is added at this point; that happens in OnVideoCallBack.
  AdvertisingSystem::ADShowAward("100");
  closeVideoView();
}

void CardInfoCanvas::openVideoView() {
  playTime = 0;
  if (GameObject* view = videoView.get()) view->SetActive(true);
  GamePause::Hold(GamePause::VIDEO_PANEL);
}

// The game goes on unless another pause (the stage menu, the pause button) still holds it.
void CardInfoCanvas::closeVideoView() {
  if (GameObject* view = videoView.get()) view->SetActive(false);
  GamePause::Release(GamePause::VIDEO_PANEL);
}

}  // namespace game
