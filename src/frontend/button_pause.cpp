#include "frontend/button_pause.h"

#include <algorithm>
#include <string>

#include "ads/advertising_system.h"
#include "frontend/card_info_canvas.h"

namespace game {

LG_REGISTER_COMPONENT(ButtonPause);
LG_REGISTER_COMPONENT(StageMenu);

void ButtonPause::Describe(TypeBuilder& t) {
  t.field("pauseSound", &ButtonPause::pauseSound);
  t.field("isStop", &ButtonPause::isStop);
  t.field("menu", &ButtonPause::menu);
  t.field("pausedMark", &ButtonPause::pausedMark);
  t.method("OnClick", &ButtonPause::OnClick);
  t.method("pauseGame", &ButtonPause::pauseGame);
  t.method("resumeGame", &ButtonPause::resumeGame);
  t.method("OnApplicationPause", &ButtonPause::OnApplicationPause);
  t.method("OnApplicationFocus", &ButtonPause::OnApplicationFocus);
}

void ButtonPause::Awake() {
  am = &AudioManager::GetInstance();
  _instance = this;
}

void ButtonPause::OnClick() {
  if (isStop) {
    resumeGame();
  } else {
    pauseGame();
  }
}

void ButtonPause::pauseGame() {
  AdvertisingSystem::ADShowCpVideoAd();
  isStop = true;
  if (GameObject* mark = pausedMark.get()) mark->SetActive(true);
  am->PauseAllSounds();
  am->PlaySound(pauseSound, false);
  Time::SetTimeScale(0);
  am->PauseMusic();
}

void ButtonPause::resumeGame() {
  AdvertisingSystem::ADShowCpVideoAd();
  isStop = false;
  if (GameObject* mark = pausedMark.get()) mark->SetActive(false);
  // The video panel holds the game still while it is open; closing it sets the game going.
  const CardInfoCanvas* canvas = CardInfoCanvas::Instance();
  const GameObject* video = canvas ? canvas->videoView.get() : nullptr;
  Time::SetTimeScale(video && video->activeSelf() ? 0 : 1);
  am->ResumeAllSounds();
  am->PlaySound(pauseSound, false);
  am->ResumeMusic();
}

// Through the menu, so the player sees why the game stands still and resumes from there; an
// already paused stage is left as it is.
void ButtonPause::Interrupt() {
  if (isStop) return;
  if (GameObject* panel = menu.get()) {
    panel->SetActive(true);
  }
  pauseGame();
}

void ButtonPause::OnApplicationPause(bool paused) {
  if (paused) Interrupt();
}

void ButtonPause::OnApplicationFocus(bool focused) {
  if (!focused) Interrupt();
}

void StageMenu::Describe(TypeBuilder& t) {
  t.method("RestartStage", &StageMenu::RestartStage);
  t.method("BackToHome", &StageMenu::BackToHome);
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

void StageMenu::OnDisable() {
  if (ButtonPause* pause = ButtonPause::Instance()) {
    pause->resumeGame();
  } else {
    Time::SetTimeScale(1);  // never leave the next scene frozen
  }
}

}  // namespace game
