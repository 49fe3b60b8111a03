/*
 * Checks how a camera converts between viewport, screen and world points, which camera counts as
 * the main one, and how the view grows on screens narrower than a minimum aspect. The cameras sit
 * at x 1.1 and z -10, so a forgotten offset shows in the expected numbers. Screen size is shared
 * static state that tests change midway, so the fixture sets it back both before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"

namespace lg {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1280, 720); }
  void TearDown() override { Screen::SetSize(1280, 720); }
  Camera* MakeCamera(const char* tag = "MainCamera", Vec3 at = {1.1f, 0, -10}) {
    GameObject* go = engine.CreateObject("Main Camera");
    go->tag = tag;
    go->transform().localPosition = at;
    auto* cam = go->AddComponent<Camera>();
    // This is half the visible height: the view is 6 units high.
    cam->orthographicSize = 3;
    return cam;
  }
  Engine engine;
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ViewportCornersSpanTwiceTheSizeTimesAspect) {
  Camera* cam = MakeCamera();
  // About 5.33 units. Starting with a float keeps 16 / 9 from being cut to 1.
  const float halfW = 3.0f * 16 / 9;
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {1.1f - halfW, -3, -10});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {1.1f + halfW, 3, -10});
  // The z of a viewport point is the distance in front of the camera: -10 + 10 = 0.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {1.1f, 0, 0});
  ExpectNear(cam->WorldToViewportPoint({1.1f - halfW, 3, 0}), {0, 1, 10});

  Screen::SetSize(960, 720);  // 4:3 shows less to the sides
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {1.1f - 4, -3, -10});
}

TEST_F(CameraTest, ScreenPointsHaveYUpAndRoundTrip) {
  Camera* cam = MakeCamera();
  ExpectNear(cam->WorldToScreenPoint({1.1f, 0, 0}), {640, 360, 10});
  // 720 pixels over 6 units make 120 per unit, so 3 units above the centre is 360 + 360 = 720, the
  // top edge.
  ExpectNear(cam->WorldToScreenPoint({1.1f, 3, 0}), {640, 720, 10});
  Vec3 screen = cam->ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(screen.z, -10, 1e-5f);  // callers set z themselves
  for (Vec3 p : {Vec3{-3.5f, 1.25f, 0}, Vec3{4, -2.9f, 0}, Vec3{1.1f, 0, 0}}) {
    Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    ExpectNear(back, p);
  }
  Rect r = cam->pixelRect();
  EXPECT_EQ(r.width, 1280);
  EXPECT_EQ(r.height, 720);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
  Camera* other = MakeCamera("Untagged");
  EXPECT_EQ(Camera::main(), other);  // the only one
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  Destroy(&other->gameObject());
  // The destroyed camera goes away with the frame, so main is empty only after a step.
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, NarrowerScreensThanMinAspectGrowTheViewAndKeepItsWidth) {
  Camera* cam = MakeCamera();
  cam->minAspect = 16.0f / 9;
  struct Case {
    int w, h;
    float halfHeight;
    Rect fitted;  // the band a 16:9 screen would show
  };
  // For 1024x768 the width must still span 16:9 at half-height 3, so the half-height becomes 3 *
  // (16/9) / (4/3) = 4. The band is 1024 * 9 / 16 = 576 pixels high and centred, which leaves (768
  // - 576) / 2 = 96 below it.
  const Case cases[] = {
      {1280, 720, 3, {0, 0, 1280, 720}},
      {2400, 1080, 3, {0, 0, 2400, 1080}},  // wider: the height stays, the sides grow
      {1024, 768, 4, {0, 96, 1024, 576}},
      {1080, 2400, 3 * (16.0f / 9) / 0.45f, {0, 896.25f, 1080, 607.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(cam->halfHeight(), c.halfHeight, 1e-3f);
    const float halfW = cam->halfHeight() * cam->aspect();
    EXPECT_GE(halfW, 3.0f * 16 / 9 - 1e-3f);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {1.1f + halfW, c.halfHeight, -10});
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint({4, -2.5f, 0})), {4, -2.5f, 0});
    const Rect f = cam->fittedRect();
    EXPECT_NEAR(f.y, c.fitted.y, 0.01f);
    EXPECT_NEAR(f.width, c.fitted.width, 0.01f);
    EXPECT_NEAR(f.height, c.fitted.height, 0.01f);
    // The band holds exactly the scene's 6-unit-high view.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 3, 0}).y, f.y + f.height, 0.01f);
  }
  // Scenes write 16:9 rounded up: a true 16:9 screen still shows the whole view, unscaled.
  cam->minAspect = 1.7778f;
  // 1.7778 is slightly more than 16/9, so scaling by the plain ratio would give a half-height just
  // above 3 and fail the exact comparison below.
  const std::pair<int, int> trueSixteenByNine[] = {{1280, 720}, {1920, 1080}, {2560, 1440}};
  for (auto [w, h] : trueSixteenByNine) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::SetSize(w, h);
    EXPECT_FALSE(cam->letterboxed());
    EXPECT_EQ(cam->halfHeight(), 3);
    EXPECT_EQ(cam->fittedRect().height, static_cast<float>(h));
  }
  Screen::SetSize(1024, 768);
  EXPECT_TRUE(cam->letterboxed());
  // A minimum of 0 turns the fitting off, even on this 4:3 screen.
  cam->minAspect = 0;
  EXPECT_EQ(cam->halfHeight(), 3);
}

}  // namespace
}  // namespace lg
