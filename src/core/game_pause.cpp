/*
 * Keeps one bit per holder in an engine module, and acts on the clock and the audio only when the
 * set of bits leaves zero or returns to it. Hold and Release change the bits through the reference
 * HoldBits gives them, and the queries read the same word.
 */
#include "core/game_pause.h"

#include <memory>

#include "audio/audio_manager.h"
#include "platform/core/engine.h"

namespace game {

namespace {

class PauseHolds : public lg::EngineModule {
 public:
  unsigned holds = 0;
};

const lg::ModuleRegistrar kRegistrar(6, [](lg::Engine&) -> std::unique_ptr<lg::EngineModule> {
  return std::make_unique<PauseHolds>();
});

unsigned& HoldBits() {
  static unsigned none = 0;  // no engine: nothing holds
  lg::Engine* e = lg::Engine::CurrentOrNull();
  PauseHolds* m = e ? e->GetModule<PauseHolds>() : nullptr;
  // Without the module the fallback is zeroed on each call, so a bit written there is gone by the
  // next one.
  return m ? m->holds : (none = 0);
}

}  // namespace

bool GamePause::Hold(Holder who, const lg::AudioClip* jingle) {
  unsigned& holds = HoldBits();
  const bool first = holds == 0;
  holds |= who;
  if (!first) return false;
  AudioManager* am = AudioManager::Live();  // none made yet: nothing plays
  if (am) am->PauseAllSounds();
  if (am && jingle) am->PlaySound(jingle, false);
  lg::Time::SetTimeScale(0);
  if (am) am->PauseMusic();
  return true;
}

bool GamePause::Release(Holder who, const lg::AudioClip* jingle) {
  unsigned& holds = HoldBits();
  if ((holds & who) == 0) return false;
  // With holds at 5 (1 and 4), releasing 1 leaves 4, so the clock stays stopped.
  holds &= ~static_cast<unsigned>(who);
  if (holds != 0) return false;
  lg::Time::SetTimeScale(1);
  if (AudioManager* am = AudioManager::Live()) {
    am->ResumeAllSounds();
    if (jingle) am->PlaySound(jingle, false);
    am->ResumeMusic();
  }
  return true;
}

bool GamePause::Holds(Holder who) { return (HoldBits() & who) != 0; }

bool GamePause::HeldOnlyBy(Holder who) { return HoldBits() == who; }

bool GamePause::Paused() { return HoldBits() != 0; }

bool GamePause::PlayInputAllowed() { return !Paused() && lg::Time::timeScale() != 0; }

}  // namespace game
