/*
 * Tests how freezing and slowing a zombie change its speed ratio, tint and animation speed, and
 * how long the ice blocks last. The parameterised test plays a timeline of actions and probes
 * against the stepping engine, while the fixture tests below look at single zombies and count ice
 * blocks in the scene.
 */
#include "zombies/abnormal_state.h"

#include "platform/loading/prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

struct Action {
  double at;
  bool freeze;  // FreezeUp(time), else SpeedDown(time, val)
  float time;
  float val = 0;
};
// The ratio is the expected speed factor at that time: 0 is frozen, 1 is normal.
struct Probe {
  double at;
  float ratio;
};
// Both lists must be sorted by time, because the test walks each with one index and never goes
// back.
struct Timeline {
  const char* name;
  std::vector<Action> actions;
  std::vector<Probe> probes;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }

class AbnormalStateTimeline : public StageFixture,
                              public ::testing::WithParamInterface<Timeline> {};

TEST_P(AbnormalStateTimeline, RatioTintAndAnimationSpeedFollowTheConditions) {
  const Timeline& tl = GetParam();
  Zombie z = MakeZombie(2, 4);
  z.move->speed = 0;
  size_t nextAction = 0, nextProbe = 0;
  while (nextProbe < tl.probes.size()) {
    // Actions due now are applied before the step and probes read after it, so a probe sees a
    // frame that has taken the action in. The 1e-9 absorbs rounding in the summed time.
    while (nextAction < tl.actions.size() && Now() >= tl.actions[nextAction].at - 1e-9) {
      const Action& a = tl.actions[nextAction++];
      if (a.freeze)
        z.state->FreezeUp(a.time);
      else
        z.state->SpeedDown(a.time, a.val);
    }
    engine.Step();
    while (nextProbe < tl.probes.size() && Now() >= tl.probes[nextProbe].at - 1e-9) {
      const Probe& p = tl.probes[nextProbe++];
      EXPECT_FLOAT_EQ(z.state->ratio, p.ratio) << "t=" << p.at;
      EXPECT_FLOAT_EQ(z.animator->speed, p.ratio) << "t=" << p.at;
      // Slowed and frozen zombies share one tint; only a ratio of exactly 1 brings back white.
      Color tint = p.ratio == 1 ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 1, 1};
      EXPECT_EQ(z.sprite->color, tint) << "t=" << p.at;
    }
  }
}

// The slow timer runs on beneath a freeze: a 5 s slow given at 1 s to a zombie frozen until 2 s
// ends at 6 s, not at 7 s. Probes stand a little off each change, such as 2.9 and 3.05 around 3 s,
// so they do not depend on the exact frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbnormalStateTimeline,
    ::testing::Values(
        Timeline{
            "SlowForThreeSeconds", {{0, false, 3, 0.5f}}, {{0.1, 0.5f}, {2.9, 0.5f}, {3.05, 1}}},
        Timeline{"SecondSlowRestartsTheTimer",
                 {{0, false, 3, 0.5f}, {2, false, 3, 0.5f}},
                 {{3.5, 0.5f}, {4.9, 0.5f}, {5.05, 1}}},
        Timeline{"ShorterSlowReplacesFactorAndTimer",
                 {{0, false, 5, 0.5f}, {1, false, 1, 0.7f}},
                 {{0.5, 0.5f}, {1.5, 0.7f}, {2.05, 1}, {4.5, 1}}},
        Timeline{"IceExplosionFreezesThenSlows",
                 {{0, true, 4, 0}, {0, false, 6, 0.5f}},
                 {{3.9, 0}, {4.05, 0.5f}, {5.9, 0.5f}, {6.05, 1}}},
        Timeline{
            "SecondFreezeRestartsTheThaw", {{0, true, 2}, {1, true, 2}}, {{2.5, 0}, {3.05, 1}}},
        Timeline{"SlowWhileFrozenShowsAtTheThaw",
                 {{0, true, 2}, {1, false, 5, 0.3f}},
                 {{1.5, 0}, {2.05, 0.3f}, {5.9, 0.3f}, {6.05, 1}}},
        Timeline{"ZeroTimeEndsInTheNextFrame", {{0, false, 0, 0.5f}}, {{1.0 / 64, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

class AbnormalStateTest : public StageFixture {
 protected:
  // Builds the ice prefab in memory, so the tests need no asset. IceBlocks finds its copies by the
  // name given here.
  AbnormalStateTest() {
    ice.name = "IceTrap";
    ice.file = "test";
    ice.root = Json::parse(R"({"name": "IceTrap", "components": [{"type": "SpriteRenderer"}]})");
  }
  // A zombie of `row` at x `x` whose freezes lay this test's ice block.
  Zombie FreezableZombie(int row, float x) {
    Zombie z = MakeZombie(row, x);
    // The zombie's state holds a pointer to the fixture's prefab, so `ice` has to stay alive as
    // long as the zombie can freeze.
    z.state->icetrap = &ice;
    return z;
  }
  int IceBlocks() const {
    int n = 0;
    for (GameObject* go : engine.objects())
      if (go->name == "IceTrap" && !go->IsDestroying()) ++n;
    return n;
  }

  Prefab ice;
};

TEST_F(AbnormalStateTest, AFreshZombieIsNormalAndUntinted) {
  Zombie z = MakeZombie(1, 4);
  z.sprite->color = {0.9f, 0.8f, 0.7f, 1};  // the template's colour stays until a condition
  engine.Step();
  EXPECT_EQ(z.state->stateBits(), 0);
  EXPECT_FLOAT_EQ(z.state->ratio, 1);
  EXPECT_EQ(z.sprite->color, (Color{0.9f, 0.8f, 0.7f, 1}));
}

TEST_F(AbnormalStateTest, EachFreezeLaysItsOwnIceBlockOverTheZombieThatDoesNotFollowIt) {
  Zombie z = FreezableZombie(2, 4);
  z.state->FreezeUp(2);
  ASSERT_EQ(IceBlocks(), 1);
  GameObject* first = nullptr;
  for (GameObject* go : engine.objects())
    if (go->name == "IceTrap") first = go;
  EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sortingOrder, 3003);
  EXPECT_FLOAT_EQ(first->transform().position().x, 4);
  EXPECT_FLOAT_EQ(first->transform().position().y, -0.4f);
  EXPECT_EQ(z.state->stateBits(), 4);

  // The second freeze at 1 s runs until 3 s, and each block keeps its own 2 s, so the two overlap
  // between 1 s and 2 s.
  RunFor(1);
  z.state->FreezeUp(2);
  EXPECT_EQ(IceBlocks(), 2);
  RunFor(1.05);  // t 2.05: the first block is gone, the zombie still frozen
  EXPECT_EQ(IceBlocks(), 1);
  EXPECT_FLOAT_EQ(z.state->ratio, 0);
  RunFor(1);  // t 3.05
  EXPECT_EQ(IceBlocks(), 0);
  EXPECT_FLOAT_EQ(z.state->ratio, 1);
}

TEST_F(AbnormalStateTest, AnIceBlockOutlastsAZombieThatIsEaten) {
  Zombie z = FreezableZombie(2, 4);
  z.state->FreezeUp(2);
  z.healthy->Eat();
  RunFor(1);
  // The zombie is gone by now, so its component pointers must not be used any more; the block
  // still lasts its full 2 s.
  EXPECT_FALSE(z.ref);
  EXPECT_EQ(IceBlocks(), 1);
  RunFor(1.05);
  EXPECT_EQ(IceBlocks(), 0);
}

}  // namespace
}  // namespace game
