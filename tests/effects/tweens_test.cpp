/*
 * Steps the tween components on a real engine and compares positions, angles and colours with
 * values worked out by hand for frames of 0.125 s. The tests pin down when each tween starts, how
 * far it gets in a frame and how it ends: moves, jumps and fades remove themselves, while a blink
 * only disables itself. Because finished components disappear, a Ref is taken before the last step
 * and tested afterwards in place of the raw pointer. Setting the time scale to 0 must hold a tween
 * where it is.
 */
#include "effects/tweens.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace game {
namespace {

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  // The tint is deliberately not white, so a test can tell a tween that keeps the sprite's colour
  // from one that overwrites it.
  GameObject* Sprite(Vec3 at = {}) {
    GameObject* go = engine.CreateObject("thing");
    go->transform().localPosition = at;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->color = {0.2f, 0.4f, 0.6f, 1};
    return go;
  }
  static Vec3 Pos(GameObject* go) { return go->transform().position(); }

  Engine engine{EngineConfig{0.125, 1}};  // exact in binary: no drift in sums
};

TEST_F(Tweens, MoveByStepsAfterItsTestAndOvershootsByTheLastStep) {
  GameObject* go = Sprite();
  auto* move = go->AddComponent<MoveBy>();
  EXPECT_FALSE(move->enabled());  // nothing happens until Begin
  move->offset = {0, -1, 0};
  move->time = 0.3f;
  engine.Step();
  EXPECT_FLOAT_EQ(Pos(go).y, 0);
  move->Begin();
  engine.Run(3);  // curTime 0, 0.125, 0.25 are all below 0.3: three steps
  // Each frame adds 0.125 / 0.3 of the offset, so three frames give 0.375 / 0.3 = 1.25 times -1.
  // The end point depends on the frame length and is not clamped to the offset.
  EXPECT_NEAR(Pos(go).y, -1.25f, 1e-5);
  Ref<MoveBy> ref(move);
  engine.Step();  // 0.375 >= 0.3: removes itself, stays where it is
  EXPECT_FALSE(ref);
  EXPECT_NEAR(Pos(go).y, -1.25f, 1e-5);
}

// Neither tween is given a time, so the end test already holds on the first frame and the objects
// must keep their places despite the large offsets.
TEST_F(Tweens, ZeroTimeRemovesOnFirstFrameWithoutMoving) {
  GameObject* a = Sprite({1, 1, 0});
  auto* move = a->AddComponent<MoveBy>();
  move->offset = {5, 5, 0};
  move->Begin();
  GameObject* b = Sprite({2, 2, 0});
  auto* jump = b->AddComponent<JumpBy>();
  jump->offset = {5, 5, 0};
  jump->height = 3;
  jump->Begin();
  Ref<MoveBy> m(move);
  Ref<JumpBy> j(jump);
  engine.Step();
  EXPECT_FALSE(m);
  EXPECT_FALSE(j);
  EXPECT_EQ(Pos(a), Vec3(1, 1, 0));
  EXPECT_EQ(Pos(b), Vec3(2, 2, 0));
}

TEST_F(Tweens, MoveByFollowsTheObjectsAxesAndJumpByTheWorlds) {
  GameObject* a = Sprite();
  // A quarter turn about z makes the object's own x axis point along world y, so the same offset
  // takes the two tweens in different directions.
  a->transform().SetLocalEulerAngles({0, 0, 90});
  auto* move = a->AddComponent<MoveBy>();
  move->offset = {1, 0, 0};
  move->time = 0.25f;
  move->Begin();
  GameObject* b = Sprite();
  b->transform().SetLocalEulerAngles({0, 0, 90});
  auto* jump = b->AddComponent<JumpBy>();
  jump->offset = {1, 0, 0};
  jump->height = 0.5f;
  jump->time = 0.25f;
  jump->Begin();
  engine.Step();
  // Halfway: the move went along the rotated x (world +y); the jump along world x, at its apex.
  EXPECT_NEAR(Pos(a).x, 0, 1e-5);
  EXPECT_NEAR(Pos(a).y, 0.5f, 1e-5);
  EXPECT_NEAR(Pos(b).x, 0.5f, 1e-5);
  EXPECT_NEAR(Pos(b).y, 0.5f, 1e-5);
  engine.Step();
  EXPECT_NEAR(Pos(b).x, 1, 1e-5);
  EXPECT_NEAR(Pos(b).y, 0, 1e-5);
}

TEST_F(Tweens, PauseFreezesAndResumeFinishesTheRest) {
  GameObject* go = Sprite();
  auto* move = go->AddComponent<MoveBy>();
  move->offset = {1, 0, 0};
  move->time = 0.5f;
  move->Begin();
  engine.Run(2);
  engine.SetTimeScale(0);
  engine.Run(20);
  // Two frames brought the time to 0.25, half of 0.5, and twenty frames at time scale 0 must add
  // nothing to it. The two frames after resuming then cover the other half.
  EXPECT_NEAR(move->curTime, 0.25f, 1e-5);
  EXPECT_NEAR(Pos(go).x, 0.5f, 1e-5);
  engine.SetTimeScale(1);
  engine.Run(2);
  EXPECT_NEAR(Pos(go).x, 1, 1e-5);
}

TEST_F(Tweens, BlinkKeepsTintRestartsAndDisablesAtOrAboveOpaque) {
  GameObject* go = Sprite();
  auto* blink = go->AddComponent<Blink>();
  auto* r = go->GetComponent<SpriteRenderer>();
  blink->Begin(0.5f);  // 0.25 s out, 0.25 s back in
  engine.Step();
  // One frame is 0.125 of the 0.25 s fade out, so alpha is halfway down.
  EXPECT_NEAR(r->color.a, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(r->color.r, 0.2f);
  blink->Begin(0.5f);  // restart: back to full opacity, dipping again
  EXPECT_FLOAT_EQ(blink->curTime, 0);
  engine.Run(3);  // curTime 0.375: fading back in
  // Halfway through the return, (0.375 - 0.25) / 0.25 = 0.5. Had the second Begin not reset the
  // time, it would now be 0.5 and alpha would be 1.
  EXPECT_NEAR(r->color.a, 0.5f, 1e-5);
  engine.Run(2);  // 0.625 > 0.5: disabled, alpha written once more
  EXPECT_FALSE(blink->enabled());
  // Alpha is not clamped: (0.625 - 0.25) / 0.25 = 1.5.
  EXPECT_NEAR(r->color.a, 1.5f, 1e-5);
  EXPECT_EQ(r->color.g, 0.4f);
}

TEST_F(Tweens, FadesForceWhiteAndEndShortOfTheirTarget) {
  struct Case {
    bool fadeIn;
    float alphaAfterTwoFrames;
  };
  // Both directions pass through 0.5 at half time, so only the later check for 1 or 0 tells them
  // apart.
  for (Case c : {Case{true, 0.5f}, Case{false, 0.5f}}) {
    GameObject* go = Sprite();
    auto* r = go->GetComponent<SpriteRenderer>();
    Fade* fade = c.fadeIn ? static_cast<Fade*>(go->AddComponent<FadeIn>())
                          : static_cast<Fade*>(go->AddComponent<FadeOut>());
    fade->time = 0.5f;
    fade->Begin();
    engine.Run(2);
    EXPECT_EQ(r->color.r, 1);
    EXPECT_NEAR(r->color.a, c.alphaAfterTwoFrames, 1e-5);
    // Fades end only when the time is strictly past the limit, unlike MoveBy, which ends on
    // reaching it. The component therefore still exists here and a Ref to it can be taken.
    engine.Run(2);  // 0.5 is not past 0.5: the last colour written
    Ref<Fade> ref(fade);
    float last = r->color.a;
    EXPECT_NEAR(last, c.fadeIn ? 1 : 0, 1e-5);
    engine.Step();  // 0.625 > 0.5: removed, colour left as it was
    EXPECT_FALSE(ref);
    EXPECT_EQ(r->color.a, last);
  }
}

TEST_F(Tweens, RotateSpinsAboutZFromCreation) {
  GameObject* go = Sprite();
  auto* rot = go->AddComponent<Rotate>();
  rot->speed = 90;
  engine.Run(5);
  // No Begin is needed: five frames of 0.125 s at 90 degrees a second make 0.625 * 90 = 56.25.
  EXPECT_NEAR(go->transform().eulerAngles().z, 56.25f, 1e-3);
  engine.SetTimeScale(0);
  engine.Run(5);
  EXPECT_NEAR(go->transform().eulerAngles().z, 56.25f, 1e-3);
}

}  // namespace
}  // namespace game
