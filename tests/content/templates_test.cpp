// The game's zombie, plant and mower templates and their animators, built from the real assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cards/plant_grow.h"
#include "content/content_fixture.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "core/sun.h"
#include "effects/sorting_order_link.h"
#include "effects/tweens.h"
#include "plants/explosive_plants.h"
#include "plants/plant_healthy.h"
#include "plants/plant_spike.h"
#include "plants/plant_sprite_display.h"
#include "plants/pumpkin_sprite_display.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/drawing/animator.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"
#include "zombies/zombie_sprite_display.h"

namespace game {
namespace {

using testing::Content;

// substr clamps the length, so a string shorter than the prefix compares unequal instead of
// throwing: "zom" against "zombie_" gives false. An empty prefix matches any string.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Every sprite that the tree names is a real picture (renderers filled in at run time, such as
// a label's, name none).
void ExpectRealSprites(GameObject* root, const std::string& where) {
  std::vector<SpriteRenderer*> renderers;
  root->GetComponentsInChildren(renderers, true);
  for (SpriteRenderer* r : renderers) {
    if (r->sprite) {
      // EXPECT rather than ASSERT, so one run reports each missing picture in the tree and not
      // just the first.
      EXPECT_FALSE(r->sprite->missing)
          << where << "/" << r->gameObject().name << ": " << r->sprite->name;
    }
  }
}

TEST_F(Content, EveryTemplateBuildsWithThePartsItsKindNeeds) {
  const auto names = AssetDatabase::Instance().List("prefabs", ".prefab.json");
  // An empty list would let the loop below pass without checking a single template.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameObject* go = nullptr;
    try {
      go = Make(name);
    } catch (const AssetError& e) {
      // A template that fails to load is recorded as a failure and skipped, so the remaining ones
      // are still built and checked in the same run.
      ADD_FAILURE() << e.what();
      continue;
    }
    // The ASSERT checks in this loop leave the whole test, not just this template. They guard
    // pointers that the following lines dereference; the rest are EXPECT so that the loop can go
    // on.
    ASSERT_NE(go, nullptr);
    ExpectRealSprites(go, name);

    const bool zombie = StartsWith(name, "zombie_");
    // A crater holds its cell like a plant but has nothing to bite; nor has a spike lying flat
    // in the grass, which zombies walk over and the shovel still digs up.
    const bool crater = go->GetComponent<Crater>();
    const bool flat = go->GetComponent<PlantSpike>();
    // One of the three components is enough to count as a plant, so a template that has lost one
    // of them still gets into the plant checks below and fails there on the missing part. A crater
    // has to be ruled out by hand: it carries PlantGrow and would otherwise be asked for a
    // PlantHealthy.
    const bool plant =
        !crater && (go->GetComponent<PlantGrow>() || go->GetComponent<PlantHealthy>() ||
                    go->GetComponent<PlantSpriteDisplay>());
    if (flat) {
      EXPECT_FALSE(go->GetComponent<PlantHealthy>());
      EXPECT_FALSE(go->CompareTag("UnableSell"));
    }
    if (crater) {
      EXPECT_TRUE(go->GetComponent<PlantGrow>());
      EXPECT_FALSE(go->GetComponent<PlantHealthy>());
      EXPECT_TRUE(Renderer(go, "plant"));
    }
    if (zombie) {
      EXPECT_TRUE(go->GetComponent<ZombieMove>());
      EXPECT_TRUE(go->GetComponent<ZombieAttack>());
      EXPECT_TRUE(go->GetComponent<ZombieHealthy>());
      EXPECT_TRUE(go->GetComponent<ZombieSpriteDisplay>());
      auto* state = go->GetComponent<AbnormalState>();
      ASSERT_TRUE(state);
      EXPECT_NE(state->icetrap, nullptr);
      GameObject* body = go->transform().Find("zombie");
      ASSERT_TRUE(body);
      EXPECT_TRUE(body->GetComponent<SpriteRenderer>());
      auto* animator = body->GetComponent<Animator>();
      ASSERT_TRUE(animator);
      EXPECT_NE(animator->controller, nullptr);
      // HasParameter is asked by hash, and the name is streamed after it so that a failure tells
      // which parameter is absent.
      for (const char* p : {"isAttacking", "hp", "boomDie"})
        EXPECT_TRUE(animator->HasParameter(Animator::StringToHash(p))) << p;
      // The machine starts from the template's hit points: nothing sets "hp" before a hit.
      EXPECT_EQ(animator->GetInteger("hp"), go->GetComponent<ZombieHealthy>()->hp);
      EXPECT_TRUE(body->GetComponent<Blink>());
      EXPECT_TRUE(Renderer(go, "shadow"));
    }
    if (plant) {
      EXPECT_TRUE(go->GetComponent<PlantGrow>());
      // A flat plant has already been required to have no PlantHealthy, so asking for one here
      // would contradict that check.
      if (!flat) {
        EXPECT_TRUE(go->GetComponent<PlantHealthy>());
      }
      if (go->GetComponent<PumpkinSpriteDisplay>()) {
        // A shell: its back half behind the plant it covers, its front half over it.
        SpriteRenderer* back = Renderer(go, "back");
        SpriteRenderer* front = Renderer(go, "front");
        ASSERT_TRUE(back && front);
        // The order has to be set before it is compared. The three checks together pin the shell
        // to its row: the back half below the band's own value, the front half strictly between
        // the band and the band + 2, which for whole numbers leaves only band + 1.
        go->GetComponent<SpriteDisplay>()->SetOrderByRow(2);
        EXPECT_LT(back->sortingOrder, SpriteDisplay::RowBand(2));
        EXPECT_GT(front->sortingOrder, SpriteDisplay::RowBand(2));
        EXPECT_LT(front->sortingOrder, SpriteDisplay::RowBand(2) + 2) << "under the zombies";
      } else {
        EXPECT_TRUE(go->GetComponent<PlantSpriteDisplay>());
        EXPECT_TRUE(Renderer(go, "plant"));
      }
      auto* animator = go->GetComponentInChildren<Animator>(true);
      auto* healthy = go->GetComponent<PlantHealthy>();
      // Plants without an animator, without hit points or with a machine that has no "hp"
      // parameter have nothing to compare. For the others, the machine's starting value must equal
      // the component's, as for zombies.
      if (animator && healthy && animator->HasParameter(Animator::StringToHash("hp"))) {
        EXPECT_EQ(animator->GetInteger("hp"), healthy->hp);
      }
    }
    // Shadows lie under everything of the lawn's rows, whatever the row.
    if (SpriteRenderer* shadow = Renderer(go, "shadow")) {
      EXPECT_LT(shadow->sortingOrder, SpriteDisplay::RowBand(0)) << "shadow";
    }
  }
}

TEST_F(Content, EveryAnimatorLoadsAndShowsRealSprites) {
  const auto names = AssetDatabase::Instance().List("anim", ".anim.json");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const AnimatorController* c = nullptr;
    try {
      c = AnimatorController::Load(name);
    } catch (const AssetError& e) {
      // As with the templates, one animator that fails to load does not hide the state of those
      // after it.
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_NE(c, nullptr);
    for (const auto& s : c->states) {
      for (const auto& f : s.frames) {
        // A frame holds a list of sprites, so the check goes through states, frames and sprites,
        // and names the state in its message.
        for (const Sprite* sprite : f.sprites) {
          EXPECT_FALSE(sprite->missing) << s.name << ": " << sprite->name;
        }
      }
    }
  }
}

// What a zombie looks like after something happens to it: the body's sprite (a name or, with a
// trailing '_', a frame family) and the armour's (empty: no armour drawn).
struct ZombieLook {
  const char* name;
  const char* prefab;
  // May be null, in which case the zombie is left alone and only time passes.
  std::function<void(Content&, GameObject*)> act;
  double after;  // seconds stepped after `act`
  // The exact name of the animator state expected at the end; unlike `body`, it has no family
  // form.
  const char* state;
  // Must not be empty, because the test looks at its last character to tell a family from a single
  // name.
  const char* body;
  // Must not be null, because the test reads its first character to see whether armour is
  // expected. Use "" for none.
  const char* armour;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ZombieLook& c, std::ostream* os) { *os << c.name; }

class ZombieLooks : public Content, public ::testing::WithParamInterface<ZombieLook> {
 public:
  // A plant planted just in front of the zombie, so that the zombie's own attack stops it.
  static void PlantInFront(Content&, GameObject* zombie) {
    auto* plant = Instantiate(Prefab::Load("nutwall"), StageMap::GetPlantPos(2, 4));
    plant->GetComponent<PlantGrow>()->grow(2, 4);
    // The zombie is made at column 8 and is moved here to 0.3 right of the plant's position in
    // column 4. Both lines must use the same cell, and it must lie in row 2, the row the test
    // gives the zombie.
    zombie->transform().localPosition = StageMap::GetPlantPos(2, 4) + Vec3{0.3f, 0, 0};
  }
  // Returns the action instead of performing it, since the table of cases is built before any
  // zombie exists. `val` is captured by value so that it outlives this call.
  static std::function<void(Content&, GameObject*)> Hit(int val) {
    return [val](Content&, GameObject* z) { z->GetComponent<ZombieHealthy>()->Damage(val); };
  }
};

TEST_P(ZombieLooks, BodyAndArmourFollowTheAnimatorParameters) {
  const ZombieLook& c = GetParam();
  GameObject* z = Make(c.prefab, StageMap::GetPlantPos(2, 8));
  ASSERT_TRUE(z);
  z->GetComponent<ZombieMove>()->row = 2;
  // With its speed at zero the zombie stays where it was put, so the 0.3 gap that PlantInFront
  // sets up does not depend on how long the case runs.
  z->GetComponent<ZombieMove>()->speed = 0;
  // One frame passes before `act`, so the hit or the plant meets a zombie that is already running,
  // not one just built.
  engine.Step();
  if (c.act) c.act(*this, z);
  RunFor(c.after);

  Animator* animator = z->transform().Find("zombie")->GetComponent<Animator>();
  EXPECT_EQ(animator->currentState(), c.state);
  std::string body = SpriteName(z, "zombie");
  std::string_view want = c.body;
  // A looping animation may be on any of its frames at this moment, so those cases give only the
  // family: "zombie_walk_" accepts any walking frame but not "zombie_hurt_walk_0". A full name
  // such as "zombie_die_3" demands that one frame, which is how the cases check that a body has
  // come to rest.
  if (want.back() == '_') {
    EXPECT_TRUE(StartsWith(body, want)) << body;
  } else {
    EXPECT_EQ(body, want);
  }
  GameObject* armour = z->transform().Find("zombie/armor");
  // Armour that is expected must exist, be active and show the right piece. When none is expected,
  // both a zombie without an armour child and one whose child is switched off will do.
  if (c.armour[0]) {
    ASSERT_TRUE(armour);
    EXPECT_TRUE(armour->activeInHierarchy());
    EXPECT_EQ(SpriteName(z, "zombie/armor"), c.armour);
  } else if (armour) {
    EXPECT_FALSE(armour->activeInHierarchy()) << SpriteName(z, "zombie/armor");
  }
}

// A death of its own kind: the cases expect "burnt" and later "ash" after it, where the same
// zombie brought down by Damage goes to "die".
const auto kBoom = [](Content&, GameObject* z) { z->GetComponent<ZombieHealthy>()->BoomDie(); };
// Peas into the crate carrier's crate.
std::function<void(Content&, GameObject*)> Shot(int val) {
  return [val](Content&, GameObject* z) { z->GetComponent<ZombieHealthy>()->FrontShot(val); };
}

// Many cases sit one point either side of a change. A basic zombie has 270 points: 180 off leaves
// 90 and the whole body, 181 off leaves 89 and the hurt one. A cone zombie starts at 640: 180 off
// gives 460 and cone_1, 270 off gives 370 and cone_2, 369 off gives 271 and still cone_2, 370 off
// gives 270 and no cone. The runner has 220, so 131 off leaves 89. If a template's hit points
// change, the damages here must change with them. Case names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieLooks,
    ::
        testing::Values(ZombieLook{"BasicWalks", "zombie_basic", nullptr, 0.5, "walk",
                                   "zombie_walk_", ""},
                        ZombieLook{"BasicEatsThePlantInFront", "zombie_basic",
                                   ZombieLooks::PlantInFront, 0.3, "eat", "zombie_eat_", ""},
                        ZombieLook{"BasicAt90StillWhole", "zombie_basic", ZombieLooks::Hit(180),
                                   0.3, "walk", "zombie_walk_", ""},
                        ZombieLook{"BasicBelow90LosesAnArm", "zombie_basic", ZombieLooks::Hit(181),
                                   0.3, "hurt_walk", "zombie_hurt_walk_", ""},
                        ZombieLook{"HurtBasicEats", "zombie_basic",
                                   [](Content& t, GameObject* z) {
                                     // 270 - 200 leaves 70, under the 90 limit, so the arm is
                                     // already gone when the plant appears and the eating must be
                                     // the hurt kind.
                                     ZombieLooks::Hit(200)(t, z);
                                     ZombieLooks::PlantInFront(t, z);
                                   },
                                   0.3, "hurt_eat", "zombie_hurt_eat_", ""},
                        ZombieLook{"BasicDiesAndLiesStill", "zombie_basic", ZombieLooks::Hit(270),
                                   1.5, "die", "zombie_die_3", ""},
                        ZombieLook{"EatingBasicKilledByAMowerDies", "zombie_basic",
                                   [](Content& t, GameObject* z) {
                                     ZombieLooks::PlantInFront(t, z);
                                     // Ten frames let the zombie start on the plant, so that the
                                     // death has to interrupt eating rather than walking.
                                     t.engine.Run(10);
                                     // Far more than the 270 points it has, so a hit that
                                     // overshoots zero must still lead to "die".
                                     ZombieLooks::Hit(10000)(t, z);
                                   },
                                   0.1, "die", "zombie_die_0", ""},
                        ZombieLook{"BasicBurns", "zombie_basic", kBoom, 0.5, "burnt",
                                   "zombie_burnt", ""},
                        ZombieLook{"BurntBasicTurnsToAsh", "zombie_basic", kBoom, 1.5, "ash",
                                   "zombie_ash", ""},
                        ZombieLook{"ConeWhole", "zombie_cone", nullptr, 0.3, "walk_cone0",
                                   "zombie_walk_", "cone_0"},
                        ZombieLook{"ConeEatsWithItsCone", "zombie_cone", ZombieLooks::PlantInFront,
                                   0.3, "eat_cone0", "zombie_eat_", "cone_0"},
                        ZombieLook{"ConeDentedBelow461", "zombie_cone", ZombieLooks::Hit(180), 0.3,
                                   "walk_cone1", "zombie_walk_", "cone_1"},
                        ZombieLook{"ConeCrackedBelow371", "zombie_cone", ZombieLooks::Hit(270), 0.3,
                                   "walk_cone2", "zombie_walk_", "cone_2"},
                        ZombieLook{"ConeKeepsItsLastPieceAt271", "zombie_cone",
                                   ZombieLooks::Hit(369), 0.3, "walk_cone2", "zombie_walk_",
                                   "cone_2"},
                        ZombieLook{"ConeGoneAt270", "zombie_cone", ZombieLooks::Hit(370), 0.3,
                                   "walk", "zombie_walk_", ""},
                        ZombieLook{"ConeFromFullToHurtInOneHit", "zombie_cone",
                                   ZombieLooks::Hit(600), 0.3, "hurt_walk", "zombie_hurt_walk_",
                                   ""},
                        ZombieLook{"ConeDiesWithoutItsCone", "zombie_cone", ZombieLooks::Hit(10000),
                                   0.3, "die", "zombie_die_", ""},
                        ZombieLook{"ConeBurnsWithoutItsCone", "zombie_cone", kBoom, 0.3, "burnt",
                                   "zombie_burnt", ""},
                        ZombieLook{"BucketWhole", "zombie_bucket", nullptr, 0.3, "walk_bucket0",
                                   "zombie_walk_", "bucket_0"},
                        ZombieLook{"BucketDented", "zombie_bucket", ZombieLooks::Hit(400), 0.3,
                                   "walk_bucket1", "zombie_walk_", "bucket_1"},
                        ZombieLook{"BucketGone", "zombie_bucket", ZombieLooks::Hit(1100), 0.3,
                                   "walk", "zombie_walk_", ""},
                        ZombieLook{"RunnerRuns", "zombie_runner", nullptr, 0.5,
                                   "run", "runner_run_", ""},
                        ZombieLook{"RunnerEatsThePlantInFront", "zombie_runner",
                                   ZombieLooks::PlantInFront, 0.3, "eat", "runner_eat_", ""},
                        ZombieLook{"RunnerBelow90LosesAnArm", "zombie_runner",
                                   ZombieLooks::Hit(131), 0.3, "hurt_run", "runner_hurt_run_", ""},
                        ZombieLook{"HurtRunnerEats", "zombie_runner",
                                   [](Content& t, GameObject* z) {
                                     // 220 - 131 leaves 89, just under the limit of 90, before the
                                     // plant is put down.
                                     ZombieLooks::Hit(131)(t, z);
                                     ZombieLooks::PlantInFront(t, z);
                                   },
                                   0.3, "hurt_eat", "runner_hurt_eat_", ""},
                        ZombieLook{"RunnerDiesAndLiesStill", "zombie_runner", ZombieLooks::Hit(220),
                                   1.5, "die", "runner_die_3", ""},
                        ZombieLook{"RunnerBurnsToAsh", "zombie_runner", kBoom, 1.5, "ash",
                                   "zombie_ash", ""},
                        ZombieLook{"CrateWhole", "zombie_crate", nullptr, 0.3, "walk_crate0",
                                   "zombie_walk_", "crate_0"},
                        ZombieLook{"CrateEatsOverItsCrate", "zombie_crate",
                                   ZombieLooks::PlantInFront, 0.3, "eat_crate0", "zombie_eat_",
                                   "crate_0"},
                        ZombieLook{"CrateCrackedAt700", "zombie_crate", Shot(400), 0.3,
                                   "walk_crate1", "zombie_walk_", "crate_1"},
                        ZombieLook{"CrateSplinteredAt350", "zombie_crate", Shot(750), 0.3,
                                   "walk_crate2", "zombie_walk_", "crate_2"},
                        ZombieLook{"CrateFallsApart", "zombie_crate", Shot(1100), 0.2,
                                   "crate_break", "zombie_walk_", "crate_bits"},
                        ZombieLook{"CrateGoneWalksBare", "zombie_crate", Shot(1100), 1, "walk",
                                   "zombie_walk_", ""},
                        ZombieLook{"CrateGoneEatsBare", "zombie_crate",
                                   [](Content& t, GameObject* z) {
                                     // The falling crate has a state of its own, "crate_break",
                                     // still showing 0.2 s after this shot. The case waits a full
                                     // second so that the break is over and the bare zombie's
                                     // eating is seen.
                                     Shot(1100)(t, z);
                                     ZombieLooks::PlantInFront(t, z);
                                   },
                                   1, "eat", "zombie_eat_", ""},
                        ZombieLook{"CrateBodyHurtBehindItsCrate", "zombie_crate",
                                   ZombieLooks::Hit(200), 0.3, "walk_crate0", "zombie_walk_",
                                   "crate_0"},
                        ZombieLook{"CrateGoneShowsTheHurtBody", "zombie_crate",
                                   [](Content& t, GameObject* z) {
                                     // The body drops to 70 while the crate still hides it, which
                                     // by itself changes nothing in view, as the case before this
                                     // one shows. Only after the crate has gone does the hurt body
                                     // appear.
                                     ZombieLooks::Hit(200)(t, z);
                                     Shot(1100)(t, z);
                                   },
                                   1, "hurt_walk", "zombie_hurt_walk_", ""},
                        ZombieLook{"CrateDropsAsItsCarrierFalls", "zombie_crate",
                                   ZombieLooks::Hit(270), 0.3, "die_crate", "zombie_die_",
                                   "crate_bits"},
                        ZombieLook{"CrateBurnsWithItsCarrier", "zombie_crate", kBoom, 0.3, "burnt",
                                   "zombie_burnt", ""},
                        ZombieLook{"HopperWalks", "zombie_hopper", nullptr, 0.5, "walk",
                                   "hopper_walk_", ""},
                        ZombieLook{"HopperEats", "zombie_hopper", ZombieLooks::PlantInFront, 0.3,
                                   "eat", "hopper_eat_", ""},
                        ZombieLook{"HopperBelow90LosesAnArm", "zombie_hopper",
                                   ZombieLooks::Hit(181), 0.3, "hurt_walk", "hopper_hurt_walk_",
                                   ""},
                        ZombieLook{"HopperDies", "zombie_hopper", ZombieLooks::Hit(270), 1.5, "die",
                                   "hopper_die_3", ""},
                        ZombieLook{"HopperBurns", "zombie_hopper", kBoom, 0.5, "burnt",
                                   "zombie_burnt", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Content, ArmourIsDrawnJustAboveItsZombieInTheZombiesRow) {
  GameObject* z = Make("zombie_cone", StageMap::GetPlantPos(3, 8));
  z->GetComponent<ZombieSpriteDisplay>()->SetOrderByRow(3);
  // The orders are compared after a frame has run, so that the armour has had its chance to follow
  // the body.
  engine.Step();
  // Rows are 1000 apart: row 3 puts the body at 4002 and its armour at 4003, row 1 puts the armour
  // at 2003. The armour is one above its own zombie and far below the next row.
  EXPECT_EQ(Renderer(z, "zombie")->sortingOrder, 4002);
  EXPECT_EQ(Renderer(z, "zombie/armor")->sortingOrder, 4003);
  // A row change in mid-frame (a garlic bite) shows in that same frame's drawing.
  z->GetComponent<ZombieSpriteDisplay>()->SetOrderByRow(1);
  // Exactly one frame is run. Armour that copied the order a frame late would still be at 4003
  // here.
  engine.Step();
  EXPECT_EQ(Renderer(z, "zombie/armor")->sortingOrder, 2003);
}

// The cone, the bucket and the crate are sprites of their own: they must take the body's slow tint,
// hit blink and fade, or they would look like no part of the zombie.
TEST_F(Content, ArmourTakesTheBodysTintBlinkAndFade) {
  for (const char* prefab : {"zombie_cone", "zombie_bucket", "zombie_crate"}) {
    SCOPED_TRACE(prefab);
    GameObject* z = Make(prefab, StageMap::GetPlantPos(2, 8));
    // The zombie has to stay put through more than three seconds of stepping.
    z->GetComponent<ZombieMove>()->speed = 0;
    SpriteRenderer* body = Renderer(z, "zombie");
    SpriteRenderer* armour = Renderer(z, "zombie/armor");
    ASSERT_TRUE(armour);
    // Compares the armour with the body channel by channel, so it holds for whatever colour the
    // body has at that moment. Being equal is not enough by itself, since two untouched sprites
    // are equal too; the checks on fixed values around each call show that the effect really took
    // place.
    auto expectSame = [&](const char* when) {
      EXPECT_NEAR(armour->color.r, body->color.r, 1e-6) << when;
      EXPECT_NEAR(armour->color.g, body->color.g, 1e-6) << when;
      EXPECT_NEAR(armour->color.b, body->color.b, 1e-6) << when;
      EXPECT_NEAR(armour->color.a, body->color.a, 1e-6) << when;
    };
    engine.Step();
    z->GetComponent<AbnormalState>()->SpeedDown(3, 0.5f);
    engine.Step();
    // Red at half with blue still full is the slow tint itself, checked on the armour.
    EXPECT_FLOAT_EQ(armour->color.r, 0.5f);
    EXPECT_FLOAT_EQ(armour->color.b, 1);
    expectSame("slowed");
    // A single point is enough to start the blink while leaving the armour on: the cone zombie,
    // for one, goes from 640 to 639, well above 460 where its cone first changes.
    z->GetComponent<ZombieHealthy>()->Damage(1);
    engine.Run(3);
    // Shows that the body is in the middle of its blink; without this the comparison below could
    // pass on two fully opaque sprites.
    EXPECT_LT(body->color.a, 0.9f);
    expectSame("blinking");
    // Together with the four frames run since SpeedDown, this goes past the slow, and red must be
    // back at 1.
    RunFor(3);
    EXPECT_FLOAT_EQ(armour->color.r, 1);
    expectSame("thawed");
    z->GetComponent<ZombieSpriteDisplay>()->SetAlpha(0.6f);
    engine.Step();
    EXPECT_FLOAT_EQ(armour->color.a, 0.6f);
    // The shadow is not part of the comparison with the body, so its fade is checked separately.
    EXPECT_FLOAT_EQ(Renderer(z, "shadow")->color.a, 0.6f);
    expectSame("faded");
  }
}

// A sun nobody collects fades out completely before it goes, rather than vanishing half seen.
TEST_F(Content, EveryUncollectedSunHasFadedOutWhenItGoes) {
  // Counts the templates that turn out to be suns. Without the check on it at the end, the test
  // would pass even if none had been found.
  int suns = 0;
  for (const std::string& name : AssetDatabase::Instance().List("prefabs", ".prefab.json")) {
    GameObject* go = Make(name, {1, 1, 0});
    Sun* sun = go ? go->GetComponent<Sun>() : nullptr;
    if (!sun) {
      // Templates that are not suns are removed again, so they do not pile up in the scene while
      // the suns run out their time.
      if (go) Destroy(go);
      continue;
    }
    SCOPED_TRACE(name);
    ++suns;
    const double born = engine.time().time;
    // Copied before the loop, because `sun` goes away with its object and may not be read
    // afterwards.
    const float lifetime = sun->disappearTime;
    // The loop needs a reference that turns false once the object is destroyed; the raw pointer
    // `go` would go on looking valid.
    Ref<GameObject> ref = go;
    SpriteRenderer* r = go->GetComponent<SpriteRenderer>();
    float alpha = r->color.a;
    // The limit of 60 seconds ends the loop for a sun that never goes, which then fails the check
    // that `ref` is empty.
    while (ref && engine.time().time - born < 60) {
      // Read before the step, while the object is known to exist, so after the loop it holds the
      // alpha of the last frame in which the sun was there.
      alpha = r->color.a;
      engine.Step();
    }
    EXPECT_FALSE(ref);
    // Time moves in whole frames, so the end may be off by up to one frame, plus a little for
    // rounding.
    EXPECT_NEAR(engine.time().time - born, lifetime, kDt + 1e-6);
    EXPECT_LT(alpha, 0.02f) << "last seen at alpha " << alpha;
  }
  EXPECT_GE(suns, 1);
}

// A plant's picture after its hit points fell by `damage`.
struct PlantLook {
  const char* prefab;
  int damage;
  const char* sprite;
};

TEST_F(Content, PlantPicturesFollowTheirHitPoints) {
  // The nutwall cases stand one point either side of each change: 1333 off keeps the first picture
  // and 1334 shows the second, 2666 keeps the second and 2667 shows the third. The hypnoshroom has
  // a single waking picture, which damage must not change.
  const PlantLook cases[] = {
      {"nutwall", 0, "nutwall_0"},         {"nutwall", 1333, "nutwall_0"},
      {"nutwall", 1334, "nutwall_1"},      {"nutwall", 2666, "nutwall_1"},
      {"nutwall", 2667, "nutwall_2"},      {"garlic", 0, "garlic_0"},
      {"garlic", 200, "garlic_1"},         {"garlic", 300, "garlic_2"},
      {"hypnoshroom", 100, "hypnoshroom"},
  };
  GameModel::GetInstance().inDay = false;  // a mushroom asleep would show its sleeping look
  for (const PlantLook& c : cases) {
    SCOPED_TRACE(std::string(c.prefab) + " -" + std::to_string(c.damage));
    GameObject* p = Make(c.prefab, StageMap::GetPlantPos(1, 2));
    p->GetComponent<PlantGrow>()->grow(1, 2);
    auto* healthy = p->GetComponent<PlantHealthy>();
    healthy->Damage(c.damage);
    // Gives the picture time to follow the hit points before it is read.
    RunFor(0.2);
    EXPECT_EQ(SpriteName(p, "plant"), c.sprite);
    // 2000 is the value for a plant in row 1, two below the 2002 of a zombie's body in that row,
    // so zombies are drawn over the plants they eat.
    EXPECT_EQ(Renderer(p, "plant")->sortingOrder, 2000);
    Destroy(p);
    engine.Step();
    // The next case plants in the same cell, so the old plant is destroyed, a frame is run and the
    // model is emptied first.
    GameModel::GetInstance().Clear();
  }
  // The model is shared by all tests in the process, so the daylight is put back for those that
  // follow.
  GameModel::GetInstance().inDay = true;
}

TEST_F(Content, PeashooterBreathesWithItsFeetOnTheGround) {
  GameObject* p = Make("peashooter", StageMap::GetPlantPos(0, 0));
  Transform& picture = p->transform().Find("plant")->transform();
  // Starts at the resting scale, so the final check can pass only if the picture really grew
  // beyond it.
  float tallest = 1;
  for (int i = 0; i < 80; ++i) {
    engine.Step();
    // The height of the picture must make up for its stretch: at scale 1.05 the contact lies 0.294
    // below the picture's origin, so the picture has to rise by 0.014 to keep it at -0.28.
    const float s = picture.localScale.y;
    tallest = std::max(tallest, s);
    // The ground contact lies 0.28 below the origin at scale 1.
    EXPECT_NEAR(picture.localPosition.y - 0.28f * s, -0.28f, 1e-3f);
  }
  // A picture that never moved would satisfy the ground check in each frame, so the breath itself
  // has to be seen.
  EXPECT_GT(tallest, 1.03f);
  // The breath comes from scaling alone; the sprite stays the same.
  EXPECT_EQ(SpriteName(p, "plant"), "peashooter_0");
}

TEST_F(Content, MushroomsSleepByDayUnderFloatingZsAndTheCoffeeBeanWakesThem) {
  const struct {
    const char* prefab;
    const char* awake;
    const char* asleep;
  } cases[] = {{"hypnoshroom", "hypnoshroom", "hypnoshroom_sleep"},
               {"sunshroom", "sunshroom_small", "sunshroom_small_sleep"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab);
    // Set anew in each round, before the mushroom is made and planted, since daylight is what puts
    // it to sleep.
    GameModel::GetInstance().inDay = true;
    GameObject* p = Make(c.prefab, StageMap::GetPlantPos(2, 3));
    GameObject* zzz = p->transform().Find("plant/zzz");
    // Asserted because the pointer is used below, both asleep and awake.
    ASSERT_TRUE(zzz);
    p->GetComponent<PlantGrow>()->grow(2, 3);
    RunFor(0.5);
    EXPECT_EQ(SpriteName(p, "plant"), c.asleep);
    EXPECT_TRUE(zzz->activeSelf());
    EXPECT_GT(Renderer(p, "plant/zzz")->sortingOrder, Renderer(p, "plant")->sortingOrder);

    GameObject* bean = Make("coffeebean", StageMap::GetPlantPos(2, 3));
    auto* grow = bean->GetComponent<PlantGrow>();
    // The bean goes into the very cell the mushroom occupies, so the rule for planting must allow
    // that here, and must be asked before grow.
    ASSERT_TRUE(grow->canGrowInMap(2, 3));
    grow->grow(2, 3);
    RunFor(1.5);
    EXPECT_EQ(SpriteName(p, "plant"), c.awake);
    EXPECT_FALSE(zzz->activeSelf());
    // The bean is still there 1.5 s after planting and is drawn over the mushroom it woke.
    EXPECT_GT(Renderer(bean, "plant")->sortingOrder, Renderer(p, "plant")->sortingOrder);
    // Both plants share one cell, and the next round uses it again, so both must go before the
    // model is cleared.
    Destroy(p);
    Destroy(bean);
    engine.Step();
    GameModel::GetInstance().Clear();
  }
}

}  // namespace
}  // namespace game
