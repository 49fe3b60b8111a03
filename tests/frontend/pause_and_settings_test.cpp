// The in-stage pause, the menu that resumes whenever it closes, the once-per-run notice, and
// the audio settings panel whose controls act at once.
#include <gtest/gtest.h>

#include "audio/audio_control.h"
#include "frontend/button_pause.h"
#include "menu_fixture.h"
#include "platform/ui/ui.h"

namespace game::testing {
namespace {

constexpr const char* kStage = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"prefab": "stage_controls", "name": "StageControls",
     "overrides": {"btn_pause:ButtonPause": {"menu": "Canvas/StageMenu"}}},
    {"prefab": "stage_menu", "name": "StageMenu"},
    {"prefab": "audio_panel", "name": "AudioPanel"},
    {"name": "Notice", "components": [{"type": "RectTransform"}, {"type": "MainView"}]}]}])";

class StagePause : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Load("Stage", kStage);
    am = &AudioManager::GetInstance();
    am->musicOn = am->soundOn = true;
    am->SetMusicVolume(1);
    am->SetSoundVolume(1);
    am->PlayMusic(AudioClip::Load("bgm_day"), true);
    engine.Step();
    pause = ButtonPause::Instance();
    ASSERT_TRUE(pause);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    am->musicOn = am->soundOn = true;
    am->SetMusicVolume(1);
    am->SetSoundVolume(1);
    MenuFixture::TearDown();
  }
  int CpCalls() const {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l == "ADShowCpVideoAd";
    return n;
  }
  AudioManager* am = nullptr;
  ButtonPause* pause = nullptr;
};

TEST_F(StagePause, TheButtonPausesAndResumesWithOneHostCallAndTheSoundEachTime) {
  AudioSource* chew = am->PlaySound(AudioClip::Load("chomp_loop"), true);
  pause->OnClick();
  EXPECT_TRUE(pause->isStop);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(chew->isPaused());
  EXPECT_TRUE(am->mainMusic->isPaused());
  EXPECT_EQ(Plays("pause"), 1);
  EXPECT_EQ(CpCalls(), 1);
  const double t = engine.time().time;
  engine.Run(30);
  EXPECT_EQ(engine.time().time, t);

  pause->OnClick();
  EXPECT_FALSE(pause->isStop);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(chew->isPlaying());
  EXPECT_TRUE(am->mainMusic->isPlaying());
  EXPECT_GE(Plays("pause"), 2);  // a new one (the pooled one of the pause goes on as well)
  EXPECT_EQ(CpCalls(), 2);
}

TEST_F(StagePause, WithSoundOffPausingPlaysNothingAndResumingStartsNothing) {
  AudioSource* chew = am->PlaySound(AudioClip::Load("chomp_loop"), true);
  am->soundOn = false;
  am->PauseAllSounds();
  pause->pauseGame();
  pause->resumeGame();
  EXPECT_EQ(Plays("pause"), 0);
  EXPECT_TRUE(chew->isPaused());
}

TEST_F(StagePause, TheMenuResumesWhenItClosesAndWhenItsStageIsLeft) {
  GameObject* menu = At("Canvas/StageMenu");
  pause->pauseGame();
  menu->SetActive(true);
  engine.Step();
  Get<Button>("Canvas/StageMenu/panel/btn_resume")->Click();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(pause->isStop);

  // Leaving through "返回地图": the map comes up running.
  Load("Map", R"([{"name": "Here"}])");
  Load("Stage", kStage);
  ButtonPause::Instance()->pauseGame();
  At("Canvas/StageMenu")->SetActive(true);
  Get<Button>("Canvas/StageMenu/panel/btn_map")->Click();
  engine.Step();
  EXPECT_EQ(engine.activeScene(), "Map");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(StagePause, AnInterruptionOfAPausedStageLeavesItAsItIs) {
  pause->pauseGame();
  pause->OnApplicationFocus(false);
  pause->OnApplicationPause(true);
  EXPECT_EQ(CpCalls(), 1);
  EXPECT_FALSE(At("Canvas/StageMenu")->activeSelf());  // the player paused without the menu
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(StagePause, TheNoticeShowsOnceARun) {
  GameObject* notice = At("Canvas/Notice");
  EXPECT_TRUE(notice->activeSelf());
  notice->SetActive(false);
  notice->SetActive(true);
  EXPECT_FALSE(notice->activeSelf());
  Load("Stage", kStage);  // a new scene, the same run
  EXPECT_FALSE(At("Canvas/Notice")->activeSelf());
}

TEST_F(StagePause, TheSettingsPanelShowsTheManagerAndEveryControlActsAtOnce) {
  am->musicOn = false;
  am->SetSoundVolume(0.3f);
  AudioSource* loop = am->PlaySound(AudioClip::Load("chomp_loop"), true);
  Ref<AudioSource> looped = loop;
  GameObject* panel = At("Canvas/AudioPanel");
  panel->SetActive(true);
  engine.Step();
  auto* control = panel->GetComponent<AudioControl>();
  ASSERT_TRUE(control);
  // Opening it shows the manager's settings and drops the sounds of earlier scenes.
  EXPECT_FALSE(control->musicToggle->isOn);
  EXPECT_TRUE(control->soundToggle->isOn);
  EXPECT_FLOAT_EQ(control->musicSlider->value, 1);
  EXPECT_FLOAT_EQ(control->soundSlider->value, 0.3f);
  engine.Step();
  EXPECT_FALSE(looped);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::function<bool()> holds;
  };
  AudioSource* music = am->mainMusic.get();
  AudioSource* sound = nullptr;
  const std::vector<Step> steps = {
      {"music on plays", [&] { UiPointer::Press(control->musicToggle->gameObject()); },
       [&] { return am->musicOn && music->isPlaying(); }},
      {"music off pauses", [&] { UiPointer::Press(control->musicToggle->gameObject()); },
       [&] { return !am->musicOn && music->isPaused(); }},
      {"music back on", [&] { control->musicToggle->SetIsOn(true); },
       [&] { return music->isPlaying(); }},
      {"music slider at 0 is silent", [&] { control->musicSlider->SetValue(0); },
       [&] { return am->musicVolume() == 0 && music->volume == 0; }},
      {"a playing sound follows the sound slider",
       [&] {
         sound = am->PlaySound(AudioClip::Load("chomp_loop"), true);
         control->soundSlider->SetValue(0);
       },
       [&] { return am->soundVolume() == 0 && sound->volume == 0; }},
      {"sound off pauses it", [&] { control->soundToggle->SetIsOn(false); },
       [&] { return !am->soundOn && sound->isPaused(); }},
      {"sound on plays it again", [&] { control->soundToggle->SetIsOn(true); },
       [&] { return am->soundOn && sound->isPlaying(); }},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_TRUE(s.holds()) << s.what;  // in the same frame, before any step
  }
}

}  // namespace
}  // namespace game::testing
