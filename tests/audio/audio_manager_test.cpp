/*
 * Drives the audio manager through sounds, music, volumes, pauses and scene changes, on a real
 * engine with silent WAV files written to a temporary folder. A test fetches the manager through
 * GetInstance, makes its calls, steps frames by hand and reads the outcome from the sources, the
 * manager's pool and the audio system's event list. Time moves in fixed steps, so removals are
 * checked to the frame: alive one frame before the clip's length is up, gone on the next. A Ref
 * tells whether a source still exists, where a raw pointer would dangle after the removal.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/follow_with_camera.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/loading/asset_database.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using K = AudioEvent::Kind;

// Takes the low bytes of `v`, least significant first, as WAV headers store numbers: Le(8000, 4)
// gives 40 1f 00 00.
std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return s;
}

// 16-bit mono PCM of the given length at 8 kHz.
std::string Wav(float seconds) {
  // The cast drops any part of a sample before the doubling, so the data holds whole 16-bit
  // samples: 0.25 s gives 2000 samples and 4000 bytes.
  const auto bytes = static_cast<uint32_t>(seconds * 8000) * 2;
  // In order: PCM format, one channel, sample rate, bytes per second, bytes per frame, bits per
  // sample. The 16000 is 8000 samples of 2 bytes, so a new rate or width has to be carried through
  // several of these.
  const std::string fmt = Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
  const std::string body =
      "WAVE" + ("fmt " + Le(16, 4) + fmt) + ("data" + Le(bytes, 4) + std::string(bytes, '\0'));
  // The RIFF size counts what follows it, not the 8 bytes up to and including itself: with beep's
  // 8000 data bytes it is 8036.
  return "RIFF" + Le(body.size(), 4) + body;
}

// A scene of one object, to load over whatever stands in the current one.
class OneObjectScene : public SceneSource {
 public:
  bool Exists(std::string_view name) const override { return name == "Next"; }
  std::vector<std::string> BuildList() const override { return {"Next"}; }
  // The scene name is ignored, so a NextRoot in the engine shows that the load went through this
  // source.
  void Instantiate(std::string_view, Engine& engine) override { engine.CreateObject("NextRoot"); }
};

// Steps of 1/16 s: the clips (0.5 s, 2 s, 0.25 s) end on exact frames.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id keep the folders of tests running side by side apart, so one
    // TearDown cannot delete another's clips.
    dir_ =
        fs::temp_directory_path() /
        ("lg_am_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "audio");
    std::ofstream(dir_ / "audio/beep.wav", std::ios::binary) << Wav(0.5f);
    std::ofstream(dir_ / "audio/tune.wav", std::ios::binary) << Wav(2);
    std::ofstream(dir_ / "audio/chew.wav", std::ios::binary) << Wav(0.25f);
    // The files must be on disk and their folder set before the clips are looked up by name below.
    AssetDatabase::Instance().SetFolders({dir_});
    Log::Clear();
    Log::SetEcho(false);
    beep = AudioClip::Load("beep");
    tune = AudioClip::Load("tune");
    chew = AudioClip::Load("chew");
    system = engine.GetModule<AudioSystem>();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A source leaves the pool before it is destroyed, so the pool is checked apart from what a Ref
  // says.
  static bool Pooled(AudioManager& am, AudioSource* s) {
    return std::find(am.sounds.begin(), am.sounds.end(), Ref<AudioSource>(s)) != am.sounds.end();
  }
  // Counts from the last ClearEvents on. Comparing the count before and after a call shows whether
  // the call started the clip.
  int PlaysOf(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(system->events().begin(), system->events().end(),
                      [&](const AudioEvent& e) { return e.kind == K::Play && e.clip == clip; }));
  }

  // 1/16 is exact in binary, so adding up steps gathers no rounding error: beep lasts 8 frames,
  // tune 32 and chew 4.
  static constexpr float kStep = 0.0625f;
  Engine engine{EngineConfig{kStep, 1}};
  AudioSystem* system = nullptr;
  const AudioClip* beep = nullptr;
  const AudioClip* tune = nullptr;
  const AudioClip* chew = nullptr;
  fs::path dir_;
};

TEST_F(AudioManagerTest, FirstUseBuildsOneSurvivingObjectWithFreshSettings) {
  AudioManager& am = AudioManager::GetInstance();
  EXPECT_EQ(&AudioManager::GetInstance(), &am);
  EXPECT_TRUE(am.musicOn);
  EXPECT_TRUE(am.soundOn);
  EXPECT_EQ(am.musicVolume(), 1.0f);
  EXPECT_EQ(am.soundVolume(), 1.0f);
  EXPECT_TRUE(am.sounds.empty());

  ASSERT_TRUE(am.obj);
  EXPECT_EQ(am.obj.get(), &am.gameObject());
  EXPECT_EQ(am.obj->name, "AudioManager");
  // The order is part of the check: the manager, the camera follower, then the music source, which
  // exists from the start but has no clip yet.
  const auto& comps = am.obj->components();
  ASSERT_EQ(comps.size(), 3u);
  EXPECT_EQ(comps[0].get(), &am);
  EXPECT_NE(dynamic_cast<FollowWithCamera*>(comps[1].get()), nullptr);
  EXPECT_EQ(comps[2].get(), am.mainMusic.get());
  EXPECT_TRUE(am.mainMusic->music);
  EXPECT_EQ(am.mainMusic->clip, nullptr);
  EXPECT_EQ(am.Type().FindMethod("PauseAllSounds")->arity, 0);
  EXPECT_NE(am.Type().FindField("soundVolume"), nullptr);
}

TEST_F(AudioManagerTest, CentresOnTheMainCameraOnItsFirstFrame) {
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().localPosition = {2.5f, -1, -10};
  AudioManager& am = AudioManager::GetInstance();
  // Starts away from both the origin and the camera, so the match below has to come from the first
  // frame. x and y are the camera's, while z becomes 0, neither the camera's -10 nor the old 7.
  am.obj->transform().localPosition = {7, 7, 7};
  engine.Step();
  EXPECT_EQ(am.obj->transform().position(), (Vec3{2.5f, -1, 0}));
}

TEST_F(AudioManagerTest, GoneManagerIsRemadeWithInitialSettings) {
  // Each entry ends the manager in its own way. The engine pointer is passed by reference so that
  // the second entry can put a new engine in its place.
  const std::vector<std::pair<const char*, std::function<void(Engine*&)>>> ends = {
      {"object destroyed", [](Engine*& e) { e->Destroy(AudioManager::GetInstance().obj.get()); }},
      {"new engine",
       [](Engine*& e) {
         // The fixture's engine stays alive beside this one, so the fresh settings below show that
         // nothing is carried from one engine to the next.
         e = new Engine(EngineConfig{kStep, 1});
       }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    Engine* current = &engine;
    AudioManager& old = AudioManager::GetInstance();
    // Both settings are moved off their initial values; otherwise a manager that survived would
    // pass the checks below.
    old.musicOn = false;
    old.SetSoundVolume(0.25f);
    end(current);
    current->Step();
    // `old` may refer to a destroyed object by now and must not be read from here on.
    AudioManager& fresh = AudioManager::GetInstance();
    EXPECT_TRUE(fresh.musicOn);
    EXPECT_EQ(fresh.soundVolume(), 1.0f);
    EXPECT_TRUE(fresh.mainMusic);
    // The new engine belongs to this loop; the fixture's is a member and must not be deleted.
    if (current != &engine) delete current;
  }
}

// At 1/60 s the source's position and the removal's wait add up differently; either way the
// sound ends once.
TEST_F(AudioManagerTest, OneShotSoundLivesForItsClipLength) {
  for (const double dt : {1.0 / 16, 1.0 / 60}) {
    SCOPED_TRACE(dt);
    engine.SetFixedDeltaTime(dt);
    // Drops the events of the previous step size, so that the count of two below covers this sound
    // alone.
    system->ClearEvents();
    AudioManager& am = AudioManager::GetInstance();
    AudioSource* s = am.PlaySound(tune);
    EXPECT_EQ(s->clip, tune);
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(&s->gameObject(), am.obj.get());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Pooled(am, s));
    Ref<AudioSource> ref(s);
    // Rounds to the nearest frame, since the division for 1/60 need not come out as exactly 120;
    // for 1/16 it gives 32.
    const int frames = static_cast<int>(2 / dt + 0.5);
    engine.Run(frames - 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->isPlaying());
    engine.Run(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(am.sounds.empty());
    // Natural end and removal fall in the same frame: one Stop, whichever came first.
    ASSERT_EQ(system->events().size(), 2u);
    EXPECT_EQ(system->events()[1].kind, K::Stop);
  }
}

struct SilentStartCase {
  const char* name;
  std::function<void(AudioManager&)> silence;  // before PlaySound
  std::function<void(AudioManager&)> lift;     // after 4 frames (0.25 s)
  // The 4 silent frames are included. With the sound off, game time still runs and beep's 0.5 s
  // are up at frame 8, which cuts the late start short. Paused, those 4 frames do not count, so
  // the removal moves to frame 12.
  int framesUntilRemoved;                      // counted from PlaySound
};

TEST_F(AudioManagerTest, SoundStartedSilentlyPlaysFromTheBeginningOnResumeAllSounds) {
  const std::vector<SilentStartCase> cases = {
      {"sound off, switched on in time", [](AudioManager& am) { am.soundOn = false; },
       [](AudioManager& am) { am.soundOn = true; }, 8},
      // game time stands still while paused, so the removal waits for the resume
      {"paused game, resumed later", [](AudioManager&) { Time::SetTimeScale(0); },
       [](AudioManager&) { Time::SetTimeScale(1); }, 4 + 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioManager& am = AudioManager::GetInstance();
    am.soundOn = true;
    system->ClearEvents();
    c.silence(am);
    Ref<AudioSource> s = am.PlaySound(beep);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Pooled(am, s.get()));
    am.ResumeAllSounds();  // still blocked
    engine.Run(4);
    EXPECT_TRUE(s);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(PlaysOf("beep"), 0);

    c.lift(am);
    am.ResumeAllSounds();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    // 4 frames have passed, so this stops one frame before the removal: 4 + 3 = 7 of 8, or 4 + 7 =
    // 11 of 12.
    engine.Run(c.framesUntilRemoved - 5);
    EXPECT_TRUE(s);
    engine.Run(1);
    EXPECT_FALSE(s);
    EXPECT_TRUE(am.sounds.empty());
  }
}

TEST_F(AudioManagerTest, SoundPlayedWhileOffAndNeverResumedIsRemovedSilently) {
  AudioManager& am = AudioManager::GetInstance();
  am.soundOn = false;
  Ref<AudioSource> s = am.PlaySound(beep);
  engine.Run(8);
  EXPECT_FALSE(s);
  EXPECT_TRUE(am.sounds.empty());
  // Not even a Stop is recorded, because the source had not started playing.
  EXPECT_TRUE(system->events().empty());
}

struct BlockedCase {
  const char* name;
  std::function<void(AudioManager&)> block;
};

// Every operation that starts playback checks the switch and the time scale.
TEST_F(AudioManagerTest, NothingStartsWhileSwitchedOffOrPaused) {
  const std::vector<BlockedCase> blocks = {
      {"switches off",
       [](AudioManager& am) {
         am.musicOn = false;
         am.soundOn = false;
       }},
      {"time scale 0", [](AudioManager&) { Time::SetTimeScale(0); }},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.name);
    // Undoes the previous case, whose block outlasts its round; otherwise the setup calls below
    // would start nothing.
    Time::SetTimeScale(1);
    AudioManager& am = AudioManager::GetInstance();
    am.musicOn = am.soundOn = true;
    am.PlayMusic(tune);
    AudioSource* loop = am.PlaySound(chew, true);
    // Music and loop are started and then paused ahead of the block, so the resume calls below
    // have something they would start if the check were missing.
    am.PauseMusic();
    am.PauseSound(loop);
    // The setup's own Play events have to go, or the search for Play events below would find them.
    system->ClearEvents();

    b.block(am);
    am.ResumeMusic();
    am.ResumeSound(loop);
    am.ResumeAllSounds();
    AudioSource* fresh = am.PlaySound(beep);
    am.PlayMusic(beep, false);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_FALSE(am.mainMusic->isPlaying());
    for (const auto& e : system->events()) EXPECT_NE(e.kind, K::Play) << e.clip;
    // PlayMusic still stopped the old music and took the new clip and loop flag
    EXPECT_FALSE(am.mainMusic->isPaused());
    EXPECT_EQ(am.mainMusic->clip, beep);
    EXPECT_FALSE(am.mainMusic->loop);
    am.StopSound(loop);
    am.Clear();
  }
}

TEST_F(AudioManagerTest, MusicPlayedWhileOffStartsFromItsBeginningOnResume) {
  AudioManager& am = AudioManager::GetInstance();
  am.PlayMusic(tune);
  EXPECT_TRUE(am.mainMusic->loop);
  // Lets the tune move on by 4 frames, so a position carried over to the next clip would show up
  // as non-zero.
  engine.Run(4);
  am.musicOn = false;
  am.PauseMusic();
  am.PlayMusic(beep, false);
  EXPECT_FALSE(am.mainMusic->isPlaying());
  // Frames pass while the music is off, and the waiting clip must still be at 0 after them.
  engine.Run(4);

  am.musicOn = true;
  am.ResumeMusic();
  EXPECT_TRUE(am.mainMusic->isPlaying());
  EXPECT_EQ(am.mainMusic->clip, beep);
  EXPECT_EQ(am.mainMusic->time(), 0);
  EXPECT_EQ(system->events().back().clip, "beep");
  EXPECT_TRUE(system->events().back().music);
}

TEST_F(AudioManagerTest, SoundVolumeReachesEveryPooledAndLaterSource) {
  AudioManager& am = AudioManager::GetInstance();
  AudioSource* playing = am.PlaySound(beep);
  AudioSource* paused = am.PlaySound(beep);
  AudioSource* looping = am.PlaySound(chew, true);
  am.PauseSound(paused);
  am.PlayMusic(tune);
  // Differs from the 1.0 the manager holds, so a call that does nothing can be told from one that
  // writes 1.0 again.
  playing->SetVolume(0.75f);  // someone else's change

  am.SetSoundVolume(1.0f);  // equal: nothing
  EXPECT_EQ(playing->volume, 0.75f);

  am.SetSoundVolume(0.5f);
  // The paused source is included: being silent does not keep it from taking the new volume.
  for (AudioSource* s : {playing, paused, looping}) EXPECT_EQ(s->volume, 0.5f);
  EXPECT_EQ(am.PlaySound(beep)->volume, 0.5f);
  EXPECT_EQ(am.mainMusic->volume, 1.0f);
}

TEST_F(AudioManagerTest, MusicVolumeReachesTheMusicAtOnceAndEveryPlayMusic) {
  AudioManager& am = AudioManager::GetInstance();
  AudioSource* sound = am.PlaySound(beep);
  am.PlayMusic(tune);
  am.SetMusicVolume(0.3f);
  EXPECT_EQ(am.mainMusic->volume, 0.3f);
  EXPECT_EQ(sound->volume, 1.0f);

  // The manager still holds 0.3, so setting 0.3 again leaves the 0.9 alone, while the next
  // PlayMusic writes the held value over it.
  am.mainMusic->SetVolume(0.9f);
  am.SetMusicVolume(0.3f);  // equal: nothing
  EXPECT_EQ(am.mainMusic->volume, 0.9f);
  am.PlayMusic(beep, false);
  EXPECT_EQ(am.mainMusic->volume, 0.3f);
}

TEST_F(AudioManagerTest, PausingSoundsAndPausingMusicAreIndependent) {
  const std::vector<std::pair<const char*, void (AudioManager::*)()>> pauses = {
      {"PauseAllSounds", &AudioManager::PauseAllSounds},
      {"PauseMusic", &AudioManager::PauseMusic},
  };
  for (const auto& [name, pause] : pauses) {
    SCOPED_TRACE(name);
    AudioManager& am = AudioManager::GetInstance();
    // Drops the previous round's sounds; PlayMusic then restarts the music, so both rounds begin
    // alike.
    am.Clear();
    am.PlayMusic(tune);
    AudioSource* a = am.PlaySound(beep);
    AudioSource* b = am.PlaySound(chew, true);
    (am.*pause)();
    // One flag serves all the checks: after PauseAllSounds the sounds are paused and the music
    // plays, after PauseMusic neither is so.
    const bool soundsPaused = pause == &AudioManager::PauseAllSounds;
    EXPECT_EQ(a->isPaused(), soundsPaused);
    EXPECT_EQ(b->isPaused(), soundsPaused);
    EXPECT_EQ(am.mainMusic->isPlaying(), soundsPaused);
  }
}

TEST_F(AudioManagerTest, ClearMakesLaterRemovalsOfItsSoundsHarmless) {
  AudioManager& am = AudioManager::GetInstance();
  Ref<AudioSource> oneShot = am.PlaySound(beep);
  Ref<AudioSource> held = am.PlaySound(chew, true);
  // In frames: Clear comes at 2, the new sounds start at 3, the old one-shot's removal falls due
  // at 8 and the new one's at 11. At frame 8 both new sounds must therefore still exist.
  engine.Run(2);
  am.Clear();
  EXPECT_TRUE(am.sounds.empty());
  engine.Run(1);
  EXPECT_FALSE(oneShot);
  EXPECT_FALSE(held);
  EXPECT_EQ(am.obj->components().size(), 3u);

  // The old removals must not touch sounds started since.
  Ref<AudioSource> later = am.PlaySound(beep);
  Ref<AudioSource> laterLoop = am.PlaySound(chew, true);
  // `held` is already gone, so this stops a source that no longer exists; it must neither touch
  // laterLoop nor log a line.
  am.StopSound(held);
  engine.Run(5);  // oneShot's removal came due (frame 8)
  EXPECT_TRUE(later);
  EXPECT_TRUE(laterLoop);
  EXPECT_EQ(am.sounds.size(), 2u);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioManagerTest, StopSoundSilencesALoopAtOnceAndRemovesIt) {
  AudioManager& am = AudioManager::GetInstance();
  Ref<AudioSource> loop = am.PlaySound(chew, true);
  engine.Run(40);  // ten rounds of the clip
  EXPECT_TRUE(loop);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(Pooled(am, loop.get()));

  // Silence and leaving the pool take effect within the call, while the source itself goes in the
  // next frame.
  am.StopSound(loop);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(Pooled(am, loop.get())) << "a resume in the same frame cannot start it again";
  engine.Run(1);
  EXPECT_FALSE(loop);
  EXPECT_TRUE(am.sounds.empty());
  EXPECT_EQ(system->events().back().kind, K::Stop);
  EXPECT_TRUE(system->events().back().loop);
}

// A loop is its object's sound and its scene's: it ends when its owner goes, and a scene
// change ends every loop left (one-shots play on to their end).
TEST_F(AudioManagerTest, NoLoopOutlivesItsOwnerOrItsScene) {
  OneObjectScene scene;
  engine.SetSceneSource(&scene);
  AudioManager& am = AudioManager::GetInstance();
  GameObject* eater = engine.CreateObject("Eater");
  Ref<AudioSource> owned = am.PlaySound(chew, true, eater);
  // This owner is left alive when Eater is destroyed, which shows that a loop ends with its own
  // owner and not with another's.
  Ref<AudioSource> other = am.PlaySound(chew, true, engine.CreateObject("OtherEater"));
  engine.Run(4);
  engine.Destroy(eater);
  engine.Step();
  EXPECT_FALSE(owned);
  EXPECT_TRUE(other && other->isPlaying());
  EXPECT_EQ(am.sounds.size(), 1u);

  Ref<AudioSource> unowned = am.PlaySound(chew, true);
  Ref<AudioSource> oneShot = am.PlaySound(tune);
  am.PauseAllSounds();  // a pause that a scene change ends
  SceneManager::LoadScene("Next");
  engine.Step();
  for (const Ref<AudioSource>& loop : {other, unowned}) {
    // A loop may be gone already or still exist for this frame; either passes as long as it is
    // silent.
    EXPECT_FALSE(loop && loop->isPlaying());
  }
  EXPECT_TRUE(oneShot);
  ASSERT_EQ(am.sounds.size(), 1u);
  // The next scene's resume plays what is left: the one-shot, no loop.
  const int chews = PlaysOf("chew");
  am.ResumeAllSounds();
  // Compared with the count before the resume, since chew was already played earlier in this test.
  EXPECT_EQ(PlaysOf("chew"), chews);
  EXPECT_TRUE(oneShot->isPlaying());
  engine.Step();
  EXPECT_FALSE(other);
  EXPECT_FALSE(unowned);
}

TEST_F(AudioManagerTest, OneShotStartedBeforeASceneChangeIsStillRemoved) {
  OneObjectScene scene;
  engine.SetSceneSource(&scene);
  Ref<GameObject> stage = engine.CreateObject("StageRoot");
  AudioManager& am = AudioManager::GetInstance();
  am.PlayMusic(tune);
  Ref<AudioSource> s = am.PlaySound(beep);

  SceneManager::LoadScene("Next");
  engine.Step();
  EXPECT_FALSE(stage);
  ASSERT_NE(engine.Find("NextRoot"), nullptr);
  EXPECT_EQ(&AudioManager::GetInstance(), &am);
  EXPECT_TRUE(am.mainMusic->isPlaying());
  EXPECT_TRUE(s);

  // The step that changed the scene was the first of beep's 8 frames, so 7 more complete it.
  engine.Run(7);
  EXPECT_FALSE(s);
  EXPECT_TRUE(am.sounds.empty());
  EXPECT_TRUE(am.mainMusic->isPlaying());
}

}  // namespace
}  // namespace game
