/*
 * Makes and releases waves until the stage is lost. Run is awaited by the controller's Workflow:
 * for each number it asks MakeWave for the counts, plays the lead-in of a large wave, spawns the
 * zombies through the controller and then waits out GapAfter, or less on a clear lawn. Awake must
 * have read the old record and Start drawn the seed before Run begins. wave_ links the run to its
 * end: Run sets it at each release, and OnLost shows and records it.
 */
#include "core/endless_waves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "core/endless_best.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "core/game_tips.h"
#include "core/progress_bar.h"
#include "platform/core/random.h"

namespace game {

LG_REGISTER_COMPONENT(EndlessWaves);

namespace {
// A later kind's chance grows for this many waves after it first walks in, then stays.
constexpr int kRampWaves = 6;
// Far past wave 40, which no run should reach: a scene asking for more is a mistake.
constexpr float kMaxCountGrowth = 5;

// splitmix64: one wave's draws depend only on the run's seed and the wave number.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

void EndlessWaves::Describe(TypeBuilder& t) {
  t.field("kinds", &EndlessWaves::kinds);
  t.field("largeEvery", &EndlessWaves::largeEvery);
  t.field("firstCount", &EndlessWaves::firstCount);
  t.field("countGrowth", &EndlessWaves::countGrowth);
  t.field("countAccel", &EndlessWaves::countAccel);
  t.field("largeFactor", &EndlessWaves::largeFactor);
  t.field("firstGap", &EndlessWaves::firstGap);
  t.field("gapStep", &EndlessWaves::gapStep);
  t.field("minGap", &EndlessWaves::minGap);
  t.field("clearPause", &EndlessWaves::clearPause);
  t.field("largeClearWait", &EndlessWaves::largeClearWait);
  t.field("waveLabel", &EndlessWaves::waveLabel);
  t.field("resultLabel", &EndlessWaves::resultLabel);
  t.field("resultPanel", &EndlessWaves::resultPanel);
  t.check(&EndlessWaves::CheckValues);
}

uint32_t EndlessWaves::Plan::total() const {
  uint32_t n = 0;
  for (uint32_t c : counts) n += c;
  return n;
}

int EndlessWaves::KindWeight(size_t kind, int number) const {
  const int from = kinds[kind].fromWave;
  // A kind with fromWave 4 weighs 0 at wave 3, 1 at wave 4 and 6 at wave 9, and stays at 6. These
  // are shares of the sum over all kinds, not percentages.
  return number < from ? 0 : std::min(number - from + 1, kRampWaves);
}

EndlessWaves::Plan EndlessWaves::MakeWave(int number) const {
  Plan plan;
  plan.counts.assign(kinds.size(), 0);
  plan.large = largeEvery > 0 && number % largeEvery == 0;
  // Wave 1 has none before it and gets firstCount alone. With the defaults, wave 5 comes to 2 +
  // 0.5 × 4 = 4, and as a large wave to 4 × 2.5 = 10 zombies.
  const auto before = static_cast<float>(number - 1);
  float count = firstCount + countGrowth * before + countAccel * before * before;
  if (plan.large) count *= largeFactor;
  // At least one zombie is asked for, and halves round up: 2.5 at wave 2 gives 3.
  const auto zombies = static_cast<uint32_t>(std::lround(std::max(count, 1.0f)));
  int sum = 0;
  for (size_t k = 0; k < kinds.size(); ++k) sum += KindWeight(k, number);
  // With no kind allowed at this wave the counts stay zero; going on would take a remainder by
  // zero below.
  if (sum == 0) return plan;
  uint64_t state = Mix(seed ^ (static_cast<uint64_t>(number) * 0xD1B54A32D192ED03ull));
  for (uint32_t i = 0; i < zombies; ++i) {
    state = Mix(state);
    // The draw falls into one of the weights laid end to end. With weights 6, 3 and 1 the sum is
    // 10; a pick of 7 becomes 1 after the first kind and -2 after the second, so the second kind
    // is counted.
    int pick = static_cast<int>(state % static_cast<uint64_t>(sum));
    for (size_t k = 0; k < kinds.size(); ++k) {
      pick -= KindWeight(k, number);
      if (pick < 0) {
        ++plan.counts[k];
        break;
      }
    }
  }
  return plan;
}

float EndlessWaves::GapAfter(int number) const {
  // With the defaults the gap falls from 24 by 0.4 a wave and reaches the floor of 12 at wave 31.
  return std::max(minGap, firstGap - gapStep * static_cast<float>(number - 1));
}

void EndlessWaves::Awake() {
  current_ = this;
  // Read once, before the run, so best() still gives the earlier record after OnLost has stored a
  // new one.
  best_ = EndlessBest();
  if (Text* label = waveLabel.get()) label->text.clear();
  if (GameObject* panel = resultPanel.get()) panel->SetActive(false);
}

void EndlessWaves::Start() {
  // Each draw fills at most 31 bits. Shifting one up by 31 leaves the low bits to the other, so
  // the two never overlap in the seed.
  const auto hi = static_cast<uint64_t>(Random::Range(0, INT_MAX));
  seed = (hi << 31) ^ static_cast<uint64_t>(Random::Range(0, INT_MAX));
}

void EndlessWaves::OnDestroy() {
  // An instance that has since made itself current in its own Awake is left in place.
  if (current_.get() == this) current_.Reset();
}

bool EndlessWaves::LawnClear() const {
  for (const auto& list : GameModel::GetInstance().zombieList) {
    for (const auto& z : list) {
      // The lists can hold references that have gone empty; only one that still points at a zombie
      // keeps the lawn from being clear.
      if (z) return false;
    }
  }
  return true;
}

void EndlessWaves::ShowWave() {
  if (Text* label = waveLabel.get()) label->text = "第 " + std::to_string(wave_) + " 波";
}

void EndlessWaves::SetProgress(float cycle) const {
  GameController* c = GetComponent<GameController>();
  GameObject* bar = c ? c->progressBar.get() : nullptr;
  if (auto* pb = bar ? bar->GetComponent<ProgressBar>() : nullptr) pb->SetProgress(cycle);
}

Sequence EndlessWaves::Run(GameController& c) {
  if (GameObject* bar = c.progressBar.get()) {
    bar->SetActive(true);
    // One flag at the end of the bar: the fill reaches it with each large wave.
    if (auto* pb = bar->GetComponent<ProgressBar>()) pb->InitWithFlag({1.0f});
  }
  SetProgress(0);
  PlayOneShot(c.zombieComing);
  // Kept at 1 or more because the fill divides by it.
  const float cycle = static_cast<float>(std::max(largeEvery, 1));
  for (int number = 1; !c.hasLostGame; ++number) {
    const Plan plan = MakeWave(number);
    if (plan.large) {
      // As on a stage: the large wave waits for a clear lawn (here not for ever), then comes in.
      for (float waited = 0; waited < largeClearWait && !LawnClear(); waited += 0.5f) {
        // The lawn is looked at every half second; with the default of 30 the wave comes in after
        // at most 60 such waits.
        co_await WaitSeconds(0.5f);
      }
      co_await WaitSeconds(3);
      // The stage can be lost during any wait, so the flag is read again before anything is
      // announced or spawned.
      if (c.hasLostGame) co_return;
      if (GameTips* tips = c.Tips()) {
        tips->StartSequence(tips->DoShowLabel(tips->approachingLabel, 3));
      }
      PlayOneShot(c.hugeWaveSound);
      co_await WaitSeconds(3);
      if (c.hasLostGame) co_return;
    }
    // Set only after the lead-in: a loss while a large wave is still being announced counts the
    // wave before it.
    wave_ = number;
    ShowWave();
    for (size_t k = 0; k < kinds.size(); ++k) {
      for (uint32_t n = 0; n < plan.counts[k]; ++n) c.SpawnZombie(kinds[k].zombie);
    }
    const float gap = GapAfter(number);
    // Waves since the last large one. With largeEvery 5, wave 4 moves the bar from 0.8 to 1 as its
    // gap runs, and wave 5 starts it again from 0.
    const auto done = static_cast<float>(number % std::max(largeEvery, 1));
    for (float t = 0; t < gap && !c.hasLostGame;) {
      SetProgress((done + t / gap) / cycle);
      co_await NextFrame();
      t += Time::deltaTime();
      // A clear lawn shortens the gap but never below clearPause: with a gap of 24 and a pause of
      // 5, a lawn cleared after 3 seconds brings the next wave at 5.
      if (t >= clearPause && LawnClear()) break;
    }
  }
}

void EndlessWaves::OnLost() {
  // A loss before the first wave passes 0, which is refused and so leaves the stored record alone.
  const bool beaten = RecordEndlessWave(wave_);
  if (GameObject* panel = resultPanel.get()) panel->SetActive(true);
  Text* label = resultLabel.get();
  if (!label) return;
  const int best = std::max(best_, wave_);
  label->text = "坚持到第 " + std::to_string(wave_) + " 波\n" +
                (beaten ? "<color=yellow>新纪录！</color>" : std::string()) + EndlessBestText(best);
}

void EndlessWaves::CheckValues(const ValueCheck& check) const {
  check.Require(!kinds.empty(), "kinds", kinds.size(), "must name at least one zombie");
  for (size_t k = 0; k < kinds.size(); ++k) {
    const std::string field = "kinds[" + std::to_string(k) + "]";
    check.Require(kinds[k].zombie != nullptr, field + ".zombie", 0, "must name a zombie template");
    check.Require(kinds[k].fromWave >= 1, field + ".fromWave", kinds[k].fromWave,
                  "must be a wave from 1 on");
  }
  check.Require(kinds[0].fromWave == 1, "kinds[0].fromWave", kinds[0].fromWave,
                "must be 1: the first wave needs a zombie");
  check.Require(largeEvery >= 1, "largeEvery", largeEvery, "must be at least 1");
  check.Require(firstCount >= 1 && firstCount <= 100, "firstCount", firstCount,
                "must be from 1 to 100");
  check.Require(countGrowth >= 0 && countGrowth <= kMaxCountGrowth, "countGrowth", countGrowth,
                "must be from 0 to 5");
  // Held to a small range because it multiplies a square: at 0.1, wave 41 already gains 0.1 × 40 ×
  // 40 = 160 zombies.
  check.Require(countAccel >= 0 && countAccel <= 0.1f, "countAccel", countAccel,
                "must be from 0 to 0.1");
  check.Require(largeFactor >= 1 && largeFactor <= 10, "largeFactor", largeFactor,
                "must be from 1 to 10");
  // GapAfter never returns less than minGap, and Run divides by that gap, so it has to be above 0.
  check.Require(minGap > 0, "minGap", minGap, "must be above 0");
  check.Require(firstGap >= minGap, "firstGap", firstGap, "must be at least minGap");
  check.Require(gapStep >= 0, "gapStep", gapStep, "must be 0 or more");
  check.Require(clearPause >= 0, "clearPause", clearPause, "must be 0 or more");
  check.Require(largeClearWait >= 0, "largeClearWait", largeClearWait, "must be 0 or more");
}

}  // namespace game
