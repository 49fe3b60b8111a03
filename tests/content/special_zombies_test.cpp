// The bucket-head, newspaper and pole-vaulting zombie templates on the real assets: their
// animators, hooks, sprites and sounds working together as they do in a stage.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <functional>
#include <string>
#include <string_view>

#include "cards/plant_grow.h"
#include "content/content_fixture.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/plant_healthy.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "platform/drawing/render.h"
#include "platform/loading/prefab.h"
#include "platform/loading/reflect.h"
#include "support/read_all.h"
#include "zombies/paper_zombie.h"
#include "zombies/pole_zombie.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {
namespace {

constexpr int kRow = 2;
constexpr int kCol = 4;

using SpecialZombies = testing::Content;

// What one zombie of the row meets, and what it looks and sounds like afterwards.
struct Case {
  const char* name;
  const char* prefab;
  const char* plant;  // planted at [kRow, kCol] unless null
  float gap;          // zombie's start, right of the plant
  std::function<void(GameObject* zombie)> act;
  double after;
  const char* state;
  const char* part;  // a child of "zombie" that must show `sprite`
  const char* sprite;
  bool plantBitten;
  bool passedPlant;
  const char* sound = nullptr;  // one-shot clips it has played
  const char* sound2 = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SpecialZombieCases : public SpecialZombies, public ::testing::WithParamInterface<Case> {};

bool Played(const std::string& clip) {
  for (const auto& e : AudioSystem::Get()->events())
    if (e.kind == AudioEvent::Kind::Play && e.clip == clip && !e.loop) return true;
  return false;
}

TEST_P(SpecialZombieCases, TemplateWalksEatsAndReacts) {
  const Case& c = GetParam();
  const Vec3 cell = StageMap::GetPlantPos(kRow, kCol);
  PlantHealthy* plant = nullptr;
  if (c.plant) {
    GameObject* p = Instantiate(Prefab::Load(c.plant), cell);
    p->GetComponent<PlantGrow>()->grow(kRow, kCol);
    plant = p->GetComponent<PlantHealthy>();
  }
  GameObject* z = Instantiate(Prefab::Load(c.prefab), cell + Vec3{c.gap, 0, 0});
  ASSERT_TRUE(z);
  z->GetComponent<ZombieMove>()->row = kRow;
  GameModel::GetInstance().zombieList[kRow].push_back(z);
  const int plantHp = plant ? plant->hp : 0;
  const float startX = z->transform().position().x;
  engine.Step();
  if (c.act) c.act(z);
  RunFor(c.after);

  GameObject* body = z->transform().Find("zombie");
  EXPECT_EQ(body->GetComponent<Animator>()->currentState(), c.state);
  if (c.part) {
    GameObject* part = body->transform().Find(c.part);
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->activeInHierarchy());
    const Sprite* s = part->GetComponent<SpriteRenderer>()->sprite;
    EXPECT_EQ(s ? s->name : "", c.sprite);
  }
  EXPECT_LT(z->transform().position().x, startX);  // it has come forward either way
  if (plant) {
    EXPECT_EQ(plant->hp < plantHp, c.plantBitten);
    EXPECT_EQ(z->transform().position().x < cell.x, c.passedPlant);
  }
  for (const char* clip : {c.sound, c.sound2}) {
    if (clip) {
      EXPECT_TRUE(Played(clip)) << clip;
    }
  }
}

// One hit that takes the paper with it.
void TearPaper(GameObject* z) {
  auto* healthy = z->GetComponent<PaperZombieHealthy>();
  healthy->lostPaperRate = 100;
  healthy->Damage(1);
}

// Hits that keep the paper in hand.
void HitKeepingPaper(GameObject* z, int val) {
  auto* healthy = z->GetComponent<PaperZombieHealthy>();
  healthy->lostPaperRate = 0;
  healthy->Damage(val);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialZombieCases,
    ::testing::Values(
        Case{"PaperReadsAsItWalks", "zombie_paper", nullptr, 2, nullptr, 1,
             "walk_paper", "paper", "paper_0", false, false},
        Case{"PaperEatsBehindItsPaper", "zombie_paper", "nutwall", 0.5f, nullptr, 1.2,
             "eat_paper", "paper", "paper_0", true, false},
        Case{"PaperTearsAndStands", "zombie_paper", nullptr, 2, TearPaper, 0.5,
             "tear", "paper", "paper_rip_1", false, false, "paper_rip"},
        Case{"PaperLostMakesItAngry", "zombie_paper", nullptr, 2, TearPaper, 1.5,
             "angry_walk", "face", "paper_angry", false, false, "paper_rip", "paper_angry"},
        Case{"AngryPaperEats", "zombie_paper", "nutwall", 0.5f, TearPaper, 2.5,
             "angry_eat", "face", "paper_angry", true, false, "paper_angry"},
        Case{"AngryPaperLosesAnArmBelow90", "zombie_paper", nullptr, 2,
             [](GameObject* z) { TearPaper(z); z->GetComponent<ZombieHealthy>()->Damage(320); },
             1.5, "angry_hurt_walk", "face", "paper_angry", false, false},
        Case{"PaperTornByHitsStillHeld", "zombie_paper", nullptr, 2,
             [](GameObject* z) { HitKeepingPaper(z, 150); }, 1,
             "walk_paper1", "paper", "paper_1", false, false},
        Case{"PaperHeldInOneHandBelow90", "zombie_paper", nullptr, 2,
             [](GameObject* z) { HitKeepingPaper(z, 320); }, 1,
             "hurt_walk_paper", "paper", "paper_hurt", false, false},
        Case{"PaperEatsOneHandedBelow90", "zombie_paper", "nutwall", 0.5f,
             [](GameObject* z) { HitKeepingPaper(z, 320); }, 1.2,
             "hurt_eat_paper", "paper", "paper_hurt", true, false},
        Case{"PaperLostOneHandedTearsWithoutTheArm", "zombie_paper", nullptr, 2,
             [](GameObject* z) { HitKeepingPaper(z, 320); TearPaper(z); }, 0.5,
             "tear_hurt", "paper", "paper_hurt_rip", false, false, "paper_rip"},
        Case{"PaperLostOneHandedKeepsAScrap", "zombie_paper", nullptr, 2,
             [](GameObject* z) { HitKeepingPaper(z, 320); TearPaper(z); }, 1.5,
             "angry_hurt_walk", "paper", "paper_torn_hurt", false, false, "paper_angry"},
        Case{"PaperFallsWithItsGlassesOn", "zombie_paper", nullptr, 2,
             [](GameObject* z) { HitKeepingPaper(z, 1000); }, 0.6,
             "die", "face", "paper_glasses", false, false},
        Case{"PoleRunsWithItsPole", "zombie_pole", nullptr, 2, nullptr, 0.5,
             "run", "pole", "pole", false, false},
        Case{"PoleVaultsANutWall", "zombie_pole", "nutwall", 1.2f, nullptr, 1.4,
             "vault", "pole", "pole", false, true},
        Case{"PoleWalksOnAfterTheVault", "zombie_pole", "nutwall", 1.2f, nullptr, 3,
             "walk", "gear", "pole_gear", false, true},
        Case{"PoleGivesUpAtATallWallAndEatsIt", "zombie_pole", "tallwall", 1.2f, nullptr, 3,
             "eat", "gear", "pole_gear", true, false},
        Case{"PoleRunsOneArmedBelow90", "zombie_pole", nullptr, 2,
             [](GameObject* z) { z->GetComponent<ZombieHealthy>()->Damage(350); }, 0.5,
             "hurt_run", "pole", "pole", false, false},
        Case{"PoleVaultsOneArmed", "zombie_pole", "nutwall", 1.2f,
             [](GameObject* z) { z->GetComponent<ZombieHealthy>()->Damage(350); }, 1.4,
             "hurt_vault", "pole", "pole", false, true},
        Case{"PoleFallsWithItsHeadbandOn", "zombie_pole", nullptr, 2,
             [](GameObject* z) { z->GetComponent<ZombieHealthy>()->Damage(1000); }, 0.6,
             "die", "gear", "pole_gear", false, false},
        Case{"PoleLosesAnArmAfterTheVault", "zombie_pole", "nutwall", 1.2f,
             [](GameObject* z) { z->GetComponent<ZombieHealthy>()->Damage(350); }, 3,
             "hurt_walk", "gear", "pole_gear", false, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The pole is dropped at the vault: no later state shows it.
TEST_F(SpecialZombies, ThePoleIsGoneAfterTheVaultAndAfterGivingUp) {
  for (const char* wall : {"nutwall", "tallwall"}) {
    SCOPED_TRACE(wall);
    const Vec3 cell = StageMap::GetPlantPos(kRow, kCol);
    GameObject* p = Instantiate(Prefab::Load(wall), cell);
    p->GetComponent<PlantGrow>()->grow(kRow, kCol);
    GameObject* z = Instantiate(Prefab::Load("zombie_pole"), cell + Vec3{1.2f, 0, 0});
    z->GetComponent<ZombieMove>()->row = kRow;
    RunFor(3);
    EXPECT_TRUE(z->GetComponent<PoleZombieMove>()->HasJumped());
    EXPECT_FALSE(z->transform().Find("zombie/pole")->activeInHierarchy());
    // The body stands on the root again, wherever the vault's arc left it.
    EXPECT_FLOAT_EQ(z->transform().Find("zombie")->transform().localPosition.y, 0);
    Destroy(z);
    Destroy(p);
    engine.Step();
    GameModel::GetInstance().Clear();
  }
}

// The vault moves the root past the plant at once while the body swings over it: the shadow
// must stay on the ground under the body all the way, smaller while the body is up.
TEST_F(SpecialZombies, TheVaultersShadowStaysOnTheGroundUnderItsBody) {
  const Vec3 cell = StageMap::GetPlantPos(kRow, kCol);
  GameObject* p = Instantiate(Prefab::Load("nutwall"), cell);
  p->GetComponent<PlantGrow>()->grow(kRow, kCol);
  GameObject* z = Instantiate(Prefab::Load("zombie_pole"), cell + Vec3{1.2f, 0, 0});
  z->GetComponent<ZombieMove>()->row = kRow;
  GameModel::GetInstance().zombieList[kRow].push_back(z);
  GameObject* bodyObject = z->transform().Find("zombie");
  Transform& body = bodyObject->transform();
  Transform& shadow = z->transform().Find("shadow")->transform();
  engine.Step();
  const float ground = shadow.position().y;
  const float offset = shadow.position().x - body.position().x;
  const float size = shadow.localScale.x;
  bool vaulted = false;
  float smallest = size;
  for (int frame = 0; frame < 3 * 64; ++frame) {
    engine.Step();
    vaulted |= bodyObject->GetComponent<Animator>()->currentState() == "vault";
    ASSERT_NEAR(shadow.position().y, ground, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(shadow.position().x - body.position().x, offset, 1e-4f) << "frame " << frame;
    smallest = std::min(smallest, shadow.localScale.x);
  }
  EXPECT_TRUE(vaulted);
  EXPECT_LT(z->transform().position().x, cell.x);
  EXPECT_LT(smallest, 0.8f * size);                      // high in the arc
  EXPECT_NEAR(shadow.localScale.x, size, 0.05f * size);  // back on its feet
}

// The real bucket-head: metal on the bucket, the ordinary splat once it is off.
TEST_F(SpecialZombies, BucketHeadSoundsLikeMetalUntilItsBucketIsOff) {
  GameObject* z = Instantiate(Prefab::Load("zombie_bucket"), StageMap::GetPlantPos(kRow, 8));
  auto* healthy = z->GetComponent<ZombieHealthy>();
  auto count = [](const char* clip) {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events())
      if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
    return n;
  };
  engine.Step();
  for (int val : {1000, 100, 10}) {  // 1370 -> 370 -> 270 (still rings) -> 260
    healthy->Damage(val);
    RunFor(0.3);
  }
  EXPECT_EQ(count("armor_hit"), 2);
  EXPECT_EQ(count("splat"), 1);
  EXPECT_EQ(z->transform().Find("zombie")->GetComponent<Animator>()->currentState(), "walk");
}

// The look scene of these zombies, run by the game binary with two hits sent by the input
// script: scene overrides reach the special components and every zombie is where its story
// says at 2.5 s.
TEST(SpecialZombiesScene, RunsHeadlessWithEachZombieInItsState) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/lg-special-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const fs::path look = fs::path(LAWNGUARD_SOURCE_ASSETS) / "../tests/content/look";
  {
    std::ofstream script(dir / "hits.txt");
    script << "0.2 host-message angry Damage\n1.6 host-message tearing Damage\n";
  }
  const std::string cmd = std::string("'") + LAWNGUARD_BINARY + "' --headless --assets '" +
                          look.string() + "' --scene special_zombies --input '" +
                          (dir / "hits.txt").string() + "' --until 2.5 --dump '" +
                          (dir / "dump.json").string() + "' 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0) << cmd;
  const Json dump = Json::parse(lg::testing::ReadAll(dir / "dump.json"));
  fs::remove_all(dir);

  // Root objects by name, and the state of each one's animator (on its child "zombie").
  auto root = [&](const std::string& name) -> const Json* {
    for (const Json& o : dump["objects"])
      if (o["name"] == name && o["parent"].is_null()) return &o;
    return nullptr;
  };
  auto state = [&](const std::string& name) -> std::string {
    const Json* r = root(name);
    if (!r) return "(none)";
    for (const Json& o : dump["objects"]) {
      if (o["name"] != "zombie" || o["parent"] != (*r)["id"]) continue;
      for (const Json& c : o["components"])
        if (c["type"] == "Animator") return c["state"];
    }
    return "(no animator)";
  };
  EXPECT_EQ(state("vaulter"), "walk");  // over the peashooter at column 4 (x 1.7)
  EXPECT_LT((*root("vaulter"))["position"][0].get<float>(), 1.7f);
  EXPECT_EQ(state("quitter"), "eat");  // in front of the tall wall at column 5 (x 2.5)
  EXPECT_GT((*root("quitter"))["position"][0].get<float>(), 2.5f);
  EXPECT_EQ(state("reader"), "walk_paper");
  EXPECT_EQ(state("angry"), "angry_walk");
  EXPECT_EQ(state("tearing"), "tear");
}

}  // namespace
}  // namespace game
