/*
 * Handlers for menu buttons, plus two components that look at what earlier screens left behind.
 * MainView keeps a static flag that outlives its object, and SceneMusic compares its clip with the
 * one on the shared main music source before starting it.
 */
#include "frontend/menu_listener.h"

#include "audio/audio_manager.h"
#include "platform/core/log.h"

namespace game {

LG_REGISTER_COMPONENT(MenuListener);
LG_REGISTER_COMPONENT(MainView);
LG_REGISTER_COMPONENT(PanelSwitch);
LG_REGISTER_COMPONENT(SceneMusic);

void MenuListener::Describe(TypeBuilder& t) {
  t.field("clickSound", &MenuListener::clickSound);
  t.method("OnStageButton", &MenuListener::OnStageButton);
  t.method("OnQuitBtn", &MenuListener::OnQuitBtn);
  t.method("PlayClickSound", &MenuListener::PlayClickSound);
}

void MenuListener::OnStageButton(std::string sceneName) {
  SceneManager::LoadScene(sceneName);
  Log::Write("onstagebtn");
}

void MenuListener::OnQuitBtn() {
  Log::Write("onQuitBtn");
  Application::Quit();
}

void MenuListener::PlayClickSound() { PlayOneShot(clickSound); }

void MainView::Describe(TypeBuilder& t) { t.method("Hide", &MainView::Hide); }

// Any disabling sets isClose, not just Hide, so from the second enabling on the panel hides itself
// at once.
void MainView::OnEnable() {
  if (isClose) gameObject().SetActive(false);
}

void PanelSwitch::Describe(TypeBuilder& t) {
  t.method("Show", &PanelSwitch::Show);
  t.method("Hide", &PanelSwitch::Hide);
}

void SceneMusic::Describe(TypeBuilder& t) { t.field("music", &SceneMusic::music); }

void SceneMusic::Start() {
  AudioManager& am = AudioManager::GetInstance();
  AudioSource* playing = am.mainMusic.get();
  // The same clip set to play once does not count as already running: it is started again as a
  // loop.
  if (!music || (playing && playing->clip == music && playing->loop)) return;
  am.PlayMusic(music, true);
}

}  // namespace game
