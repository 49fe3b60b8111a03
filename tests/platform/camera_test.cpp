#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/screen.h"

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
  const float halfW = 3.0f * 16 / 9;
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {1.1f - halfW, -3, -10});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {1.1f + halfW, 3, -10});
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {1.1f, 0, 0});
  ExpectNear(cam->WorldToViewportPoint({1.1f - halfW, 3, 0}), {0, 1, 10});

  Screen::SetSize(960, 720);  // 4:3 shows less to the sides
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {1.1f - 4, -3, -10});
}

TEST_F(CameraTest, ScreenPointsHaveYUpAndRoundTrip) {
  Camera* cam = MakeCamera();
  ExpectNear(cam->WorldToScreenPoint({1.1f, 0, 0}), {640, 360, 10});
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
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace lg
