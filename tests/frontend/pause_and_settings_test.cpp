// The in-stage pause: one pause that the video panel, the stage menu, the pause button and a
// lost focus each hold; the menu that holds it while open and reads as losing after a loss;
// the once-per-run notice; and the audio settings panel whose controls act at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_control.h"
#include "core/game_controller.h"
#include "core/game_pause.h"
#include "frontend/button_pause.h"
#include "menu_fixture.h"
#include "platform/host/host.h"
#include "platform/ui/ui.h"

namespace game::testing {
namespace {

// A stage being played (its cards chosen, the waves far off), its pause button, menu, audio
// panel and the video offer, switched on as from the map.
constexpr const char* kStage = R"([
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"prefab": "stage_controls", "name": "StageControls",
     "overrides": {"btn_pause:ButtonPause": {"menu": "Canvas/StageMenu"}}},
    {"prefab": "stage_menu", "name": "StageMenu"},
    {"prefab": "audio_panel", "name": "AudioPanel"},
    {"name": "Notice", "components": [{"type": "RectTransform"}, {"type": "MainView"}]}]},
  {"name": "GameController", "components": [
    {"type": "GameController", "readyTime": 1000, "playTime": 100, "inDay": false,
     "WayFrom": 0, "WayTo": 5, "waves": []}]},
  {"prefab": "card_info_canvas", "name": "CardInfoCanvas"}])";

// A host that shows videos; its advertisements take no focus (every call fails quietly), so
// the focus here is only the player's.
class VideoHost : public HostBridge {
 public:
  void Call(std::string_view, const std::vector<std::string>&) override {
    throw HostError("no advertisements here");
  }
  bool CanShowVideo() const override { return true; }
};

class StagePause : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Host::SetBridge(&host);
    Load("Stage", kStage);
    am = &AudioManager::GetInstance();
    am->musicOn = am->soundOn = true;
    am->SetMusicVolume(1);
    am->SetSoundVolume(1);
    am->PlayMusic(AudioClip::Load("bgm_day"), true);
    engine.Step();
    Get<GameController>("GameController")->AfterSelectCard();
    CardInfoCanvas::Instance()->changeViewVideoBtn(true);
    engine.Step();
    pause = ButtonPause::Instance();
    ASSERT_TRUE(pause);
  }
  void TearDown() override {
    Host::SetBridge(nullptr);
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
  VideoHost host;
  AudioManager* am = nullptr;
  ButtonPause* pause = nullptr;
};

// Every order in which the four holders take and leave the pause, each step through the
// control a player uses: after every step the game stands still exactly while one of them
// stands, and then the clock, the music and a looping sound all stand; closing what stands at
// the end sets all three going again.
TEST_F(StagePause, OnePauseWhoeverHoldsItInEveryOrderOfOpeningAndClosing) {
  GameObject* menu = At("Canvas/StageMenu");
  CardInfoCanvas* offer = CardInfoCanvas::Instance();
  GameObject* panel = offer->videoView.get();
  Image* icon = pause->GetComponent<Image>();
  AudioSource* loop = am->PlaySound(AudioClip::Load("chomp_loop"), true);
  AudioSource* music = am->mainMusic.get();
  auto focus = [&](bool on) { pause->OnApplicationFocus(on); };
  struct Event {
    const char* name;
    std::function<void()> act;
  };
  // Holder k opens with event 2k and closes with event 2k + 1.
  const std::array<Event, 8> events = {{
      {"video panel opens", [&] { offer->viewVideoBtn->Click(); }},
      {"video panel closes", [&] { offer->returnbtn->Click(); }},
      {"menu opens", [&] { menu->GetComponent<PanelSwitch>()->Show(); }},
      {"menu closes", [&] { Get<Button>("Canvas/StageMenu/panel/btn_resume")->Click(); }},
      {"pause button pauses", [&] { pause->OnClick(); }},
      {"pause button resumes", [&] { pause->OnClick(); }},
      {"focus lost", [&] { focus(false); }},
      {"focus back", [&] { focus(true); }},
  }};
  auto expectConsistent = [&](const std::string& where) {
    const bool stands = panel->activeSelf() || menu->activeSelf() || pause->isStop ||
                        GamePause::Holds(GamePause::FOCUS_LOSS);
    EXPECT_EQ(Time::timeScale(), stands ? 0 : 1) << where;
    EXPECT_EQ(music->isPlaying(), !stands) << where;
    EXPECT_EQ(loop->isPlaying(), !stands) << where;
    EXPECT_EQ(icon->sprite->name, stands ? "btn_resume" : "btn_pause") << where;
  };
  std::array<int, 8> order = {0, 1, 2, 3, 4, 5, 6, 7};
  int orders = 0;
  do {
    // Only the orders in which each holder opens before it closes.
    bool valid = true;
    for (int k = 0; k < 4 && valid; ++k) {
      valid = std::find(order.begin(), order.end(), 2 * k) <
              std::find(order.begin(), order.end(), 2 * k + 1);
    }
    if (!valid) continue;
    ++orders;
    offer->playTime = 0;  // the periodic offer stays out of it
    std::string where;
    for (int e : order) {
      where += std::string(where.empty() ? "" : ", ") + events[static_cast<size_t>(e)].name;
      events[static_cast<size_t>(e)].act();
      engine.Step();
      expectConsistent(where);
    }
    if (menu->activeSelf()) Get<Button>("Canvas/StageMenu/panel/btn_resume")->Click();
    engine.Step();
    ASSERT_FALSE(GamePause::Paused()) << where;
    expectConsistent(where + ", all closed");
    if (HasFailure()) break;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 2520);
}

TEST_F(StagePause, TheButtonPausesAndResumesWithOneHostCallAndTheSoundEachTime) {
  AudioSource* chew = am->PlaySound(AudioClip::Load("chomp_loop"), true);
  pause->OnClick();
  EXPECT_TRUE(pause->isStop);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(chew->isPaused());
  EXPECT_TRUE(am->mainMusic->isPaused());
  EXPECT_EQ(Plays("pause"), 1);
  EXPECT_EQ(CpCalls(), 1);
  // With the time scale at 0, thirty frames must not advance game time at all, hence the exact
  // comparison.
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
  // Setting the flag alone leaves the loop playing, so it is paused explicitly; resuming the game
  // must then not wake it.
  am->PauseAllSounds();
  pause->pauseGame();
  pause->resumeGame();
  EXPECT_EQ(Plays("pause"), 0);
  EXPECT_TRUE(chew->isPaused());
}

// The menu holds the pause while it is open and gives it back as the pause button would,
// when it closes and when its stage is left by "重新开始" or "返回地图": the host is asked, the
// pause sound plays, and the clock, the sounds and the music run again.
TEST_F(StagePause, TheMenuResumesWhenItClosesAndWhenItsStageIsLeft) {
  dir.Put("scenes/Map.scene.json", R"({"name": "Map", "objects": [{"name": "Here"}]})");
  for (const char* way : {"btn_resume", "btn_restart", "btn_map"}) {
    SCOPED_TRACE(way);
    Load("Stage", kStage);
    engine.Step();
    Log::Clear();
    AudioSource* groan = am->PlaySound(AudioClip::Load("chomp_loop"), false);
    At("Canvas/StageMenu")->GetComponent<PanelSwitch>()->Show();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(am->mainMusic->isPaused());
    EXPECT_TRUE(groan->isPaused());
    EXPECT_EQ(CpCalls(), 1);
    const int jingles = Plays("pause");
    Get<Button>(std::string("Canvas/StageMenu/panel/") + way)->Click();
    engine.Step();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(GamePause::Paused());
    EXPECT_TRUE(am->mainMusic->isPlaying());
    EXPECT_TRUE(groan->isPlaying()) << "a one-shot of the stage plays to its end";
    EXPECT_EQ(CpCalls(), 2);
    EXPECT_GE(Plays("pause"), jingles + 1);
  }
  EXPECT_EQ(engine.activeScene(), "Map");
}

TEST_F(StagePause, AnInterruptionOfAPausedStageLeavesItAsItIs) {
  pause->pauseGame();
  // Both interruption callbacks arrive on top of an existing pause; the single host call counted
  // below is the one from pauseGame.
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
  // The notice hides itself during activation, so it is already inactive on the next line without
  // a step.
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
  EXPECT_FALSE(control->musicSlider->interactable) << "the row switched off is greyed";
  EXPECT_TRUE(control->soundToggle->isOn);
  EXPECT_TRUE(control->soundSlider->interactable);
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
       [&] { return am->musicOn && music->isPlaying() && control->musicSlider->interactable; }},
      {"music off pauses and greys its slider",
       [&] { UiPointer::Press(control->musicToggle->gameObject()); },
       [&] { return !am->musicOn && music->isPaused() && !control->musicSlider->interactable; }},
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
      {"sound off pauses it and greys its slider", [&] { control->soundToggle->SetIsOn(false); },
       [&] { return !am->soundOn && sound->isPaused() && !control->soundSlider->interactable; }},
      {"sound on plays it again", [&] { control->soundToggle->SetIsOn(true); },
       [&] { return am->soundOn && sound->isPlaying() && control->soundSlider->interactable; }},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_TRUE(s.holds()) << s.what;  // in the same frame, before any step
  }
}

}  // namespace
}  // namespace game::testing
