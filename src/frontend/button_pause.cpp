#include "frontend/button_pause.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ads/advertising_system.h"
#include "core/game_controller.h"
#include "frontend/card_info_canvas.h"

namespace game {

LG_REGISTER_COMPONENT(ButtonPause);
LG_REGISTER_COMPONENT(StageMenu);

void ButtonPause::Describe(TypeBuilder& t) {
  t.field("pauseSound", &ButtonPause::pauseSound);
  t.field("isStop", &ButtonPause::isStop);
  t.field("menu", &ButtonPause::menu);
  t.field("pausedMark", &ButtonPause::pausedMark);
  t.field("pausedIcon", &ButtonPause::pausedIcon);
  t.method("OnClick", &ButtonPause::OnClick);
  t.method("pauseGame", &ButtonPause::pauseGame);
  t.method("resumeGame", &ButtonPause::resumeGame);
  t.method("OnApplicationPause", &ButtonPause::OnApplicationPause);
  t.method("OnApplicationFocus", &ButtonPause::OnApplicationFocus);
}

void ButtonPause::PauseFor(GamePause::Holder who) {
  if (GamePause::Holds(who)) return;
  if (GamePause::Paused()) {
    GamePause::Hold(who);
    return;
  }
  AdvertisingSystem::ADShowCpVideoAd();
  GamePause::Hold(who, sound_);
}

void ButtonPause::ResumeFor(GamePause::Holder who) {
  if (!GamePause::Holds(who)) return;
  if (!GamePause::HeldOnlyBy(who)) {
    GamePause::Release(who);
    return;
  }
  AdvertisingSystem::ADShowCpVideoAd();
  GamePause::Release(who, sound_);
}

void ButtonPause::Awake() {
  am = &AudioManager::GetInstance();
  _instance = this;
  sound_ = pauseSound;
  image_ = GetComponent<Image>();
  if (Image* img = image_.get()) icon_ = img->sprite;
}

void ButtonPause::Update() {
  const bool paused = GamePause::Paused();
  if (paused == shownPaused_) return;
  shownPaused_ = paused;
  if (Image* img = image_.get(); img && pausedIcon) img->sprite = paused ? pausedIcon : icon_;
}

// The button's holds belong to its stage and end with it, quietly: a stage is left through
// its menu, whose own resume asks the host and plays the sound.
void ButtonPause::OnDestroy() {
  GamePause::Release(GamePause::PAUSE_BUTTON);
  GamePause::Release(GamePause::FOCUS_LOSS);
}

void ButtonPause::OnClick() {
  if (isStop) {
    resumeGame();
  } else {
    pauseGame();
  }
}

void ButtonPause::pauseGame() {
  isStop = true;
  if (GameObject* mark = pausedMark.get()) mark->SetActive(true);
  PauseFor(GamePause::PAUSE_BUTTON);
}

void ButtonPause::resumeGame() {
  isStop = false;
  if (GameObject* mark = pausedMark.get()) mark->SetActive(false);
  ResumeFor(GamePause::PAUSE_BUTTON);
}

// Through the menu, so the player sees why the game stands still and resumes from there. A
// game standing still already, or the focus going to the advertisement we asked for, is left
// as it is: pausing for our own advertisement would ask for another on resume, for ever.
void ButtonPause::Interrupt() {
  if (GamePause::Paused() || AdvertisingSystem::AdTakesFocus()) return;
  GamePause::Hold(GamePause::FOCUS_LOSS);
  if (GameObject* panel = menu.get()) panel->SetActive(true);
}

void ButtonPause::Return() {
  AdvertisingSystem::FocusBack();
  GamePause::Release(GamePause::FOCUS_LOSS);
}

void ButtonPause::OnApplicationPause(bool paused) { paused ? Interrupt() : Return(); }

void ButtonPause::OnApplicationFocus(bool focused) { focused ? Return() : Interrupt(); }

void StageMenu::Describe(TypeBuilder& t) {
  t.field("panel", &StageMenu::panel);
  t.field("title", &StageMenu::title);
  t.field("resumeButton", &StageMenu::resumeButton);
  t.field("lostOrder", &StageMenu::lostOrder);
  t.field("lostTitle", &StageMenu::lostTitle);
  t.method("RestartStage", &StageMenu::RestartStage);
  t.method("BackToHome", &StageMenu::BackToHome);
}

void StageMenu::Awake() {
  if (RectTransform* p = panel.get()) playing_.panelHeight = p->size.y;
  if (Text* t = title.get()) playing_.title = t->text;
  for (const Ref<RectTransform>& b : lostOrder) {
    if (RectTransform* rt = b.get()) playing_.y.push_back(rt->anchoredPosition.y);
  }
  if (GameObject* r = resumeButton.get()) {
    if (auto* rt = r->GetComponent<RectTransform>()) resumeY_ = rt->anchoredPosition.y;
  }
}

void StageMenu::RestartStage() {
  const std::string& scene = SceneManager::ActiveSceneName();
  const auto list = Engine::Current().sceneSource() ? Engine::Current().sceneSource()->BuildList()
                                                    : std::vector<std::string>{};
  auto it = std::find(list.begin(), list.end(), scene);
  if (it != list.end()) {
    SceneManager::LoadScene(static_cast<int>(it - list.begin()));
  } else {
    SceneManager::LoadScene(scene);  // a test stage outside the build list
  }
}

void StageMenu::BackToHome() {
  SceneManager::LoadScene("Map");
  if (CardInfoCanvas* canvas = CardInfoCanvas::Instance()) canvas->changeViewVideoBtn(false);
}

void StageMenu::OnEnable() {
  const GameController* stage = GameController::Current();
  ShowLost(stage && stage->hasLostGame);
  ButtonPause::PauseFor(GamePause::STAGE_MENU);
}

// Closed, or gone with its scene (restart, back to the map): the game goes on as from the
// pause button, host call and sound included.
void StageMenu::OnDisable() { ButtonPause::ResumeFor(GamePause::STAGE_MENU); }

void StageMenu::ShowLost(bool lost) {
  if (lost == lostShown_ || playing_.y.size() != lostOrder.size()) return;
  lostShown_ = lost;
  if (GameObject* r = resumeButton.get()) r->SetActive(!lost);
  if (Text* t = title.get()) t->text = lost && !lostTitle.empty() ? lostTitle : playing_.title;
  // The places of the playing menu's buttons, top first; the lost menu takes the first ones
  // and gives the space it leaves over back, keeping its middle.
  std::vector<float> slots = playing_.y;
  if (resumeButton) slots.push_back(resumeY_);
  std::sort(slots.begin(), slots.end(), std::greater<>());
  const size_t n = lostOrder.size();
  const float freed = lost && n > 0 && n < slots.size() ? slots[n - 1] - slots.back() : 0;
  for (size_t i = 0; i < n; ++i) {
    if (RectTransform* rt = lostOrder[i].get()) {
      rt->anchoredPosition.y = lost ? slots[i] - freed / 2 : playing_.y[i];
    }
  }
  if (RectTransform* p = panel.get()) p->size.y = playing_.panelHeight - freed;
}

}  // namespace game
