// The endless stage: waves made one after another from the wave number, each a little larger
// and tougher than the last, every `largeEvery`-th a large wave with its lead-in, until the
// lawn is lost. Lives beside a GameController whose wave table is empty: the controller runs
// the ready phase and hands its workflow over to Run(), and tells OnLost() of the loss. The
// HUD's `waveLabel` shows the wave ("第 7 波"); at the loss `resultLabel` shows the wave reached
// and the best, stored under "EndlessBest". The progress bar fills toward the next large wave.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class GameController;

class EndlessWaves : public Component {
  LG_COMPONENT(EndlessWaves)
 public:
  static void Describe(TypeBuilder& t);

  struct Kind {
    const Prefab* zombie = nullptr;
    int fromWave = 1;  // the first wave it may walk in
    static void Describe(RecordBuilder<Kind>& r) {
      r.field("zombie", &Kind::zombie);
      r.field("fromWave", &Kind::fromWave);
    }
  };
  std::vector<Kind> kinds;    // plain to tough: a later kind is picked more as the waves go on
  int largeEvery = 5;         // every so many waves a large one
  float firstCount = 2;       // zombies in the first wave
  float countGrowth = 0.5f;   // more zombies each wave
  float countAccel = 0;       // and more again: times the square of the waves gone before
  float largeFactor = 2.5f;   // a large wave brings this many times a wave's zombies
  float firstGap = 24;        // seconds from the first wave to the second
  float gapStep = 0.4f;       // a wave comes this much sooner than the one before
  float minGap = 12;          // but never sooner than this after it
  float clearPause = 5;       // on a clear lawn the next wave comes this long after the last
  float largeClearWait = 30;  // a large wave waits at most this long for the lawn to clear
  Ref<Text> waveLabel;
  Ref<Text> resultLabel;        // the wave reached and the best, written at the loss
  Ref<GameObject> resultPanel;  // hidden until the loss (optional)

  // One wave's zombies, as counts per kind (the same for the same seed and wave number).
  struct Plan {
    bool large = false;
    std::vector<uint32_t> counts;  // per entry of `kinds`
    uint32_t total() const;
  };
  Plan MakeWave(int number) const;
  float GapAfter(int number) const;               // seconds until the next wave comes at the latest
  int KindWeight(size_t kind, int number) const;  // its chance at that wave, against the others

  uint64_t seed = 0;  // drawn from the game's random generator when the stage starts
  int wave() const { return wave_; }  // the wave reached (released), 0 before the first
  int best() const { return best_; }  // the best before this run, or 0
  // The endless stage being played, or none.
  static EndlessWaves* Current() { return current_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Sequence Run(GameController& controller);
  void OnLost();
  void CheckValues(const ValueCheck& check) const;

 private:
  static inline Ref<EndlessWaves> current_;
  int wave_ = 0;
  int best_ = 0;
  void ShowWave();
  void SetProgress(float cycle) const;
  bool LawnClear() const;
};

}  // namespace game
