/*
 * Tests 2D point queries and mouse messages on a running Engine. HitName asks Physics2D directly
 * which collider lies on top at a world point. PointerTo goes the longer way: it injects an input
 * event in pixels and steps the engine, after which the MouseProbe on the object concerned has
 * added a line to g_events. Both rely on the screen size and main camera that SetUp prepares.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/ui/input.h"
#include "platform/ui/physics.h"

namespace lg {
namespace {

std::vector<std::string> g_events;

class MouseProbe : public Component {
  LG_COMPONENT(MouseProbe)
 public:
  void OnMouseEnter() override { g_events.push_back(gameObject().name + ".enter"); }
  void OnMouseExit() override { g_events.push_back(gameObject().name + ".exit"); }
  void OnMouseDown() override { g_events.push_back(gameObject().name + ".down"); }
};
LG_REGISTER_COMPONENT(MouseProbe);

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    Screen::SetSize(1280, 720);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 3.6f;  // 100 pixels per world unit
  }
  // A 1×1 box at `at` with a renderer of `order` (none when INT_MIN).
  BoxCollider2D* Box(const char* name, Vec3 at, int order = INT_MIN) {
    GameObject* go = engine.CreateObject(name);
    go->transform().localPosition = at;
    if (order != INT_MIN) go->AddComponent<SpriteRenderer>()->sortingOrder = order;
    go->AddComponent<MouseProbe>();
    return go->AddComponent<BoxCollider2D>();
  }
  const char* HitName(Vec2 p) {
    Collider2D* c = Physics2D::OverlapPoint(p);
    return c ? c->gameObject().name.c_str() : "none";
  }
  void PointerTo(Vec2 world, InputEvent::Type type = InputEvent::Type::PointerMove) {
    InputEvent e;
    e.type = type;
    // World (0, 0) is the middle of the 1280×720 screen, so x = 0.1 becomes pixel 650. Both axes
    // grow in the same direction as in the world.
    e.x = 640 + world.x * 100;
    e.y = 360 + world.y * 100;
    Input::Get().Inject(e);
    engine.Step();
  }
  Engine engine;
};

TEST_F(PhysicsTest, TopmostIsHighestSortingOrderThenLatestCreated) {
  Box("bare", {0, 0});
  EXPECT_STREQ(HitName({0.2f, 0.2f}), "bare");
  Box("low", {0, 0}, 1);
  // Covers x from -0.1 to 0.9: the point at 0.2 lies in it, the one at -0.3 does not and falls to
  // the boxes of order 1.
  Box("high", {0.4f, 0}, 5);
  Box("lowLater", {0, 0}, 1);
  EXPECT_STREQ(HitName({0.2f, 0.2f}), "high");
  EXPECT_STREQ(HitName({-0.3f, 0.2f}), "lowLater");
  EXPECT_STREQ(HitName({5, 5}), "none");

  // The renderer may sit on a child.
  BoxCollider2D* parent = Box("parent", {-0.2f, 0});
  GameObject* child = engine.CreateObject("child");
  child->transform().SetParent(&parent->gameObject());
  // Order 2 beats the 1 of "lowLater", though the parent that owns the collider has no renderer.
  child->AddComponent<SpriteRenderer>()->sortingOrder = 2;
  EXPECT_STREQ(HitName({-0.3f, 0.2f}), "parent");

  // A disabled collider and an inactive object both drop out of the query, which leaves "low"
  // above "bare".
  parent->SetEnabled(false);
  engine.Find("lowLater")->SetActive(false);
  EXPECT_STREQ(HitName({-0.3f, 0.2f}), "low");
}

TEST_F(PhysicsTest, ShapesFollowScaleRotationAndOffset) {
  BoxCollider2D* wide = Box("wide", {0, 0});
  wide->size = {2, 0.5f};
  // With size 2 by 0.5 the box now covers x from 0 to 2 and y from -0.25 to 0.25, so the object's
  // own position is on its edge.
  wide->offset = {1, 0};
  EXPECT_STREQ(HitName({1.9f, 0.2f}), "wide");
  EXPECT_STREQ(HitName({-0.1f, 0}), "none");
  // Doubles the half height to 0.5, which brings y = 0.45 inside.
  wide->transform().localScale = {1, 2, 1};
  EXPECT_STREQ(HitName({1.5f, 0.45f}), "wide");
  wide->transform().SetLocalEulerAngles({0, 0, 90});  // now stands upright along +y
  EXPECT_STREQ(HitName({0, 1.9f}), "wide");
  EXPECT_STREQ(HitName({1.5f, 0}), "none");
  wide->transform().SetLocalEulerAngles({0, 180, 0});  // mirrored: the offset points left
  EXPECT_STREQ(HitName({-1.5f, 0}), "wide");
  EXPECT_STREQ(HitName({1.5f, 0}), "none");

  GameObject* ball = engine.CreateObject("ball");
  ball->transform().localPosition = {0, -2, 0};
  ball->transform().localScale = {3, 1, 1};
  // The larger of the x and y scales counts, and the shape stays a circle instead of becoming an
  // ellipse.
  ball->AddComponent<CircleCollider2D>()->radius = 0.5f;  // radius 1.5 after scaling
  EXPECT_STREQ(HitName({0, -3.4f}), "ball");
  // 1.1 to the side and 1.1 down from the centre is about 1.56 away, just outside the circle but
  // inside a square of that half width.
  EXPECT_STREQ(HitName({1.1f, -3.1f}), "none");
}

TEST_F(PhysicsTest, PointerSendsEnterExitAndDownToTheObjectOnly) {
  BoxCollider2D* a = Box("a", {0, 0}, 1);
  Box("b", {2, 0}, 1);
  GameObject* child = engine.CreateObject("kid");
  // The child has a probe but no collider; a message passed down from "a" would show up as a "kid"
  // line.
  child->AddComponent<MouseProbe>();
  child->transform().SetParent(&a->gameObject());
  a->GetComponent<MouseProbe>()->SetEnabled(false);  // still told: only Update stops

  PointerTo({0.1f, 0});
  PointerTo({0.2f, 0});
  PointerTo({0.2f, 0}, InputEvent::Type::PointerDown);
  PointerTo({0.2f, 0}, InputEvent::Type::PointerUp);
  PointerTo({2, 0});
  // Nothing lies at x = 4, so this press gives only the exit from "b" and no down.
  PointerTo({4, 0}, InputEvent::Type::PointerDown);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.enter", "a.down", "a.exit", "b.enter", "b.exit"}));

  g_events.clear();
  PointerTo({2, 0});
  Destroy(engine.Find("b"));
  engine.Step();
  PointerTo({0, 0});
  EXPECT_EQ(g_events, (std::vector<std::string>{"b.enter", "a.enter"}));  // no exit from the dead
}

}  // namespace
}  // namespace lg
