/*
 * Checks when a planted sun producer throws its suns and how they fly out. MakeProducer builds one
 * with a period of 24 s and plants it, unless it stands for the card's preview; the tests then
 * step the engine and find the suns by object name. Nothing here takes suns away, so their number
 * only grows and a rise marks a new throw.
 */
#include "plants/plant_sun.h"

#include "effects/tweens.h"
#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::InlinePrefab;
using testing::StageFixture;

class PlantSunTest : public StageFixture {
 protected:
  PlantSun* MakeProducer(int sunCount, bool plant = true) {
    GameObject* go = engine.CreateObject("Producer");
    Add<SpriteRenderer>(Child(go, "plant"));
    Add<PlantGrow>(go);
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    auto* p = Add<PlantSun>(go);
    p->sun = sun;
    p->sunCount = sunCount;
    p->produceCd = 24;
    engine.Awaken(*go);
    if (plant) go->GetComponent<PlantGrow>()->grow(2, 1);
    return p;
  }
  std::vector<GameObject*> Suns() const {
    std::vector<GameObject*> out;
    for (GameObject* go : engine.objects())
      if (go->name == "PlantSun") out.push_back(go);
    return out;
  }

  const Prefab* sun = InlinePrefab(
      "plant_sun", R"({"name": "PlantSun", "components": [{"type": "SpriteRenderer"}]})");
};

TEST_F(PlantSunTest, FirstSunsAQuarterPeriodAfterPlantingThenEveryPeriodPlusAFrame) {
  MakeProducer(2);
  MakeProducer(1, false);  // the card's preview throws nothing
  std::vector<uint64_t> drops;
  size_t seen = 0;
  for (int i = 0; i < 64 * 60; ++i) {
    engine.Step();
    if (Suns().size() > seen) {
      drops.push_back(engine.time().frameCount);
      // The planted producer throws two at a time; a third sun here would come from the preview,
      // whose sunCount is 1.
      EXPECT_EQ(Suns().size() - seen, 2u);
      seen = Suns().size();
    }
  }
  // 6 s is 384 frames: one frame takes the time below 0, the next drops; then 24 s + 2 frames.
  EXPECT_EQ(drops, (std::vector<uint64_t>{386, 386 + 1538, 386 + 2 * 1538}));
}

TEST_F(PlantSunTest, EachSunJumpsOutOnItsOwnArcDrawnOverTheLawn) {
  MakeProducer(3);
  // 6.05 s is about 387 frames, just past the throw in frame 386, so the jumps, at least 0.4 s
  // long, are still under way.
  RunFor(6.05);
  const Vec3 from = StageMap::GetPlantPos(2, 1);
  auto suns = Suns();
  ASSERT_EQ(suns.size(), 3u);
  for (GameObject* s : suns) {
    EXPECT_EQ(s->GetComponent<SpriteRenderer>()->sortingOrder, 10000);
    auto* jump = s->GetComponent<JumpBy>();
    ASSERT_NE(jump, nullptr);
    EXPECT_TRUE(jump->enabled());
    EXPECT_LE(std::abs(jump->offset.x), 0.8f);
    EXPECT_LE(std::abs(jump->offset.y), 0.8f);
    EXPECT_TRUE(jump->height >= 0.3f && jump->height <= 0.6f);
    EXPECT_TRUE(jump->time >= 0.4f && jump->time <= 0.6f);
    EXPECT_EQ(jump->oriPos, from);
  }
  EXPECT_NE(suns[0]->GetComponent<JumpBy>()->offset, suns[1]->GetComponent<JumpBy>()->offset);
  const Vec3 land = from + suns[0]->GetComponent<JumpBy>()->offset;
  RunFor(0.7);  // the jump ends within a frame of its time
  EXPECT_NEAR(suns[0]->transform().position().x, land.x, 0.02);
  EXPECT_NEAR(suns[0]->transform().position().y, land.y, 0.05);
}

TEST_F(PlantSunTest, NoSunsPerPeriodThrowsNothingButKeepsItsPeriod) {
  PlantSun* p = MakeProducer(0);
  RunFor(7);
  EXPECT_TRUE(Suns().empty());
  p->sunCount = 1;
  // The empty throw at 6 s started a new period, so the next one falls in frame 386 + 1538 = 1924.
  // 7 + 23 s reach frame 1920, just short of it, and 1.1 s more go past it.
  RunFor(23);
  EXPECT_TRUE(Suns().empty());
  RunFor(1.1);
  EXPECT_EQ(Suns().size(), 1u);
}

}  // namespace
}  // namespace game
