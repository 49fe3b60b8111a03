/*
 * Checks the parts of the stage the player reads or presses, and where the camera stands. The
 * StageHud tests share a loaded stage that has run one frame, and drive its suns, sun counter,
 * progress bar and labels directly instead of playing through waves. The CameraPosition tests use
 * no scene: each builds an engine with a bare camera and wakes it by hand once screen and view
 * size are set. Times are counted in frames of 1/64 s, so several tests check both the last frame
 * of an effect and the one after it.
 */
#include <gtest/gtest.h>

#include "core/camera_pos.h"
#include "core/follow_with_camera.h"
#include "core/game_tips.h"
#include "core/progress_bar.h"
#include "core/sun.h"
#include "effects/tweens.h"
#include "stage_fixture.h"

namespace game::testing {
namespace {

class StageHud : public StageScene {
 protected:
  // The stage is loaded here, so a change to `controller` in a test body comes too late for it.
  void SetUp() override {
    StageScene::SetUp();
    Load();
    engine.Step();
  }
  // A falling sun gets a move of 3 units down in 3 s, which is one unit a second; otherwise it
  // rests where it was made.
  Sun* MakeSun(Vec3 at, bool falling) {
    GameObject* go = Instantiate(Prefab::Load("sky_sun"), at);
    if (falling) {
      auto* fall = go->AddComponent<MoveBy>();
      fall->offset = {0, -3, 0};
      fall->time = 3;
      fall->Begin();
    }
    return go->GetComponent<Sun>();
  }
};

TEST_F(StageHud, PressedSunPaysAtOnceThenFliesShrinkingAndIsGoneAfterItsFlight) {
  Sun* sun = MakeSun({1, 2, 0}, true);
  // The reference reads as empty once the sun is destroyed, when the plain pointer must no longer
  // be used.
  Ref<GameObject> ref(&sun->gameObject());
  Run(1);
  Vec3 pressedAt = sun->transform().position();
  EXPECT_NEAR(pressedAt.y, 1, 0.02);  // falling one unit a second
  int before = Model().sun;
  PressWorld(pressedAt);
  engine.Step();
  EXPECT_EQ(Model().sun, before + 25);  // in the frame of the press
  EXPECT_FALSE(sun->GetComponent<MoveBy>()->enabled());
  // The scale goes from 1 to 0.1 in a flight of 0.5 s: 0.9 / 0.5 = 1.8 a second.
  EXPECT_NEAR(sun->scaleSpeed.x, 1.8f, 1e-5);
  PressWorld(sun->transform().position());  // a second press during the flight pays nothing
  engine.Step();
  EXPECT_EQ(Model().sun, before + 25);
  // The flight began in the frame of the press; this is its last frame.
  Run(0.5 - 2 * kDt);
  // Two single steps and 30 more frames make 32, exactly 0.5 s. The sun has arrived but still
  // exists; one more step removes it.
  ASSERT_TRUE(ref);
  Vec3 p = sun->transform().position();
  EXPECT_NEAR(p.x, -3, 1e-3);
  EXPECT_NEAR(p.y, 2.6f, 1e-3);
  EXPECT_NEAR(sun->transform().localScale.x, 0.1f, 1e-4);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST_F(StageHud, UncollectedSunIsGoneExactlyItsLifetimeAfterCreation) {
  Sun* sun = MakeSun({0, 0, 0}, false);
  Ref<GameObject> ref(&sun->gameObject());
  EXPECT_FALSE(sun->enabled());
  EXPECT_TRUE(sun->GetComponent<FadeOut>()->enabled());  // fading from creation
  // 8 s is 512 frames: the sun is still there after 511 and gone after the next.
  Run(8 - kDt);
  EXPECT_TRUE(ref);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST_F(StageHud, CounterShowsTheModelsSunByTheNextFrame) {
  // Together with the step in SetUp() this makes three frames, by which time the controller has
  // switched the counter on.
  engine.Run(2);
  auto* text = GameObject::Find("SunLabel")->transform().Find("Text")->GetComponent<TextRenderer>();
  EXPECT_EQ(text->sortingOrder, 31);  // over the counter's own background
  Model().sun = 1234;
  engine.Step();
  EXPECT_EQ(text->text, "1234");
}

// The head travels from x = 0.69 when empty to -0.69 when full, so x = 0.69 - 1.38 * ratio and a
// half-full bar puts it at 0. Ratios outside 0 to 1 are clamped first: 1.5 gives the same place as
// 1.
TEST_F(StageHud, ProgressClampsAndFlagsSitAtTheirShare) {
  auto* bar = GameObject::Find("ProgressBar")->GetComponent<ProgressBar>();
  GameObject* head = bar->transform().Find("head");
  struct Case {
    float ratio, headX, progress;
  };
  for (Case c : {Case{1.5f, -0.69f, 1}, Case{-0.2f, 0.69f, 0}, Case{0.5f, 0, 0.5f}}) {
    bar->SetProgress(c.ratio);
    EXPECT_NEAR(head->transform().localPosition.x, c.headX, 1e-5) << c.ratio;
    EXPECT_NEAR(head->transform().localPosition.y, 0.03f, 1e-5);
    EXPECT_FLOAT_EQ(bar->fullMaterial()->GetFloat("_Progress"), c.progress);
  }
  // Flags are appended after the existing children, so this count is also the index of the first
  // new flag.
  int children = bar->transform().childCount();
  bar->InitWithFlag({});
  EXPECT_EQ(bar->transform().childCount(), children);
  bar->InitWithFlag({0.5f, 2.0f});
  ASSERT_EQ(bar->transform().childCount(), children + 2);
  EXPECT_NEAR(bar->transform().GetChild(children)->transform().localPosition.x, 0, 1e-5);
  EXPECT_NEAR(bar->transform().GetChild(children + 1)->transform().localPosition.x, -0.69f, 1e-5);
  EXPECT_NEAR(bar->transform().GetChild(children)->transform().localPosition.y, 0.06f, 1e-5);
}

TEST_F(StageHud, LabelsShowForTheirTimeAndTheLostLabelStays) {
  auto* tips = GameObject::Find("GameLabel")->GetComponent<GameTips>();
  EXPECT_EQ(LabelShown(), "");  // hidden when created
  // The label is up before any engine step, as the sequence runs to its first wait as soon as it
  // is started.
  tips->StartSequence(tips->DoShowLabel(tips->approachingLabel, 3));
  EXPECT_EQ(LabelShown(), "approach");
  Run(3 - kDt);
  EXPECT_EQ(LabelShown(), "approach");
  engine.Step();
  EXPECT_EQ(LabelShown(), "");
  tips->ShowStartTip();
  std::string seen[4];
  Run(0.3);
  // Runs of 19 and then 38 frames look at about 0.30, 0.89, 1.48 and 2.08 s. The labels change at
  // 0.6 and 1.2 s and the last goes at 2.4 s, before the loop ends at about 2.67 s.
  for (int i = 0; i < 4; ++i) {  // looked at halfway through each 0.6 s
    seen[i] = LabelShown();
    Run(0.6);
  }
  EXPECT_EQ(seen[0], "a");
  EXPECT_EQ(seen[1], "b");
  EXPECT_EQ(seen[2], "c");
  EXPECT_EQ(seen[3], "c");  // the last label stays 1.2 s
  EXPECT_EQ(LabelShown(), "");
  tips->ShowFinalTip();
  // The lost label replaces the final one at once, and the end of the final label's time must not
  // hide it.
  tips->ShowLostTip();
  Run(10);
  EXPECT_EQ(LabelShown(), "lost");
}

TEST(CameraPosition, WideScreensStopAtTheLeftLimitAndNarrowOnesStayHome) {
  struct Case {
    int w, h;
    // Compared only in rows that leave leftEdge unchecked.
    float cameraX;
    float leftEdge;  // < -99: not checked
  };
  // Half the view's width is 3 * w / h. At 21:9 that is 7, which from x = 1.1 would put the left
  // edge at -5.9, so the camera moves right until the edge is at -4.45. At 4:3 it is 4, the edge
  // is at -2.9 and the camera stays.
  const Case cases[] = {
      {1024, 768, 1.1f, -99.5f},  // 4:3
      {2520, 1080, 0, -4.45f},    // 21:9
      {1280, 720, 1.1f, -99.5f},  // 16:9: the edge at -4.23 is inside the limit
  };
  for (const Case& c : cases) {
    Engine engine;
    Screen::SetSize(c.w, c.h);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {1.1f, 0, -1};
    // Added raw, the components wait for Awaken() below, so CameraPos finds the view size already
    // set.
    auto* camera = static_cast<Camera*>(engine.AddComponentRaw(*cam, Camera::StaticType()));
    camera->orthographicSize = 3;
    engine.AddComponentRaw(*cam, CameraPos::StaticType());
    GameObject* hud = engine.CreateObject("Hud");
    hud->transform().localPosition = {7, 7, 7};
    hud->AddComponent<FollowWithCamera>();
    engine.Awaken(*cam);
    Vec3 p = cam->transform().position();
    if (c.leftEdge > -99) {
      EXPECT_NEAR(camera->ViewportToWorldPoint({0, 0, 0}).x, c.leftEdge, 1e-4) << c.w;
    } else {
      EXPECT_FLOAT_EQ(p.x, c.cameraX) << c.w;
    }
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, -1);
    engine.Step();
    EXPECT_EQ(hud->transform().position(), Vec3(p.x, 0, 0));  // follows on its first frame
  }
  // The screen size is global, so the usual one is put back for later tests.
  Screen::SetSize(1280, 720);
}

TEST(CameraPosition, ViewWithItsLeftEdgeAtMinusFiveMovesToOnePointSixFive) {
  Engine engine;
  Screen::SetSize(1280, 720);
  GameObject* cam = engine.CreateObject("cam");
  cam->transform().localPosition = {1.1f, 0, -1};
  auto* camera = static_cast<Camera*>(engine.AddComponentRaw(*cam, Camera::StaticType()));
  // Size is half the height, hence half-width times height over width. With the edge held at
  // -4.45, the camera lands at -4.45 + 6.1 = 1.65.
  camera->orthographicSize = 6.1f * 720.0f / 1280.0f;  // half-width 6.1: left edge at -5
  auto* pos = static_cast<CameraPos*>(engine.AddComponentRaw(*cam, CameraPos::StaticType()));
  engine.Awaken(*cam);
  EXPECT_NEAR(cam->transform().position().x, 1.65f, 1e-4);
  // Back to the home position first, since the first part moved the camera; SetPos() is then
  // called directly because the object is already awake.
  cam->transform().localPosition = {1.1f, 0, -1};
  camera->orthographicSize = 5.1f * 720.0f / 1280.0f;  // left edge at -4.0
  pos->SetPos();
  EXPECT_FLOAT_EQ(cam->transform().position().x, 1.1f);
}

}  // namespace
}  // namespace game::testing
