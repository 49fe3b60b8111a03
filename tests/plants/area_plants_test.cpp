// The plants that hurt more than one zombie at a time or change the peas around them: the fume
// and gloom mushrooms, the spike, the timid mushroom and the torchwood.
#include <functional>

#include "plants/fume_shroom.h"
#include "plants/plant_shoot.h"
#include "plants/plant_spike.h"
#include "plants/scared_shroom.h"
#include "plants/shooter.h"
#include "plants/torchwood.h"
#include "projectiles/bullet.h"
#include "projectiles/fume_bullets.h"
#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::InlinePrefab;
using testing::StageFixture;
using testing::Zombie;

constexpr int kHp = 1000;

// A fume over a 3-long stretch centred on it, 40 a zombie.
const Prefab* Fume() {
  static const Prefab* p = InlinePrefab("fume", R"({"name": "Fume", "components": [
      {"type": "SpriteRenderer", "sortingOrder": 7}, {"type": "SearchZombie"},
      {"type": "FumeShroomBullet", "atk": 40, "attackLength": 3, "destroyTime": 0.5}]})");
  return p;
}
// A gloom of radius 1.5, 40 a zombie, its picture on the child "bullet".
const Prefab* Gloom() {
  static const Prefab* p = InlinePrefab("gloom", R"({"name": "Gloom", "components": [
      {"type": "SearchZombie"},
      {"type": "GloomShroomBullet", "atk": 40, "attackRadius": 1.5, "destroyTime": 0.5}],
      "children": [{"name": "bullet", "components": [{"type": "SpriteRenderer"}]}]})");
  return p;
}
// Peas that stand where they are made (speed 0), so only the torchwood moves them on.
const Prefab* StillBullet(const char* name, const char* tag, const char* type = "Bullet") {
  return InlinePrefab(name, std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag +
                                R"(", "components": [{"type": "SpriteRenderer"},
      {"type": "SearchZombie"}, {"type": ")" +
                                type + R"(", "atk": 20, "speed": 0, "range": 0}]})");
}
const Prefab* Pea() {
  static const Prefab* p = StillBullet("pea", "PeaBullet");
  return p;
}
const Prefab* SnowPea() {
  static const Prefab* p = StillBullet("snow", "SnowBullet", "SnowBullet");
  return p;
}
const Prefab* FirePea() {
  static const Prefab* p = StillBullet("fire", "FireBullet");
  return p;
}

class AreaPlantTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    testing::MakeStageCamera(engine);
  }

  // A plant carrying T (and, for `extra`, whatever it needs beside), set up by `configure`
  // before it wakes and planted into [row, col].
  template <class T>
  T* MakeArea(int row, int col, const std::function<void(T&)>& configure,
              const std::function<void(GameObject*)>& extra = nullptr) {
    GameObject* go = engine.CreateObject("Plant");
    GameObject* picture = Child(go, "plant");
    Add<SpriteRenderer>(picture);
    Add<Animator>(picture)->controller = Controller();
    Add<PlantGrow>(go);
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    Add<SearchZombie>(go);
    T* plant = Add<T>(go);
    if (extra) extra(go);
    configure(*plant);
    engine.Awaken(*go);
    go->GetComponent<PlantGrow>()->grow(row, col);
    return plant;
  }
  FumeShroom* MakeFume(int row, int col) {
    return MakeArea<FumeShroom>(row, col, [](FumeShroom& f) {
      f.bullet = Fume();
      f.bulletOffset = {1.5f, 0, 0};  // the stretch runs from the plant 3 ahead
      f.cd = 1.5f;
      f.range = 2.5f;
      f.attackTime = 0.5f;
    });
  }
  Zombie Standing(int row, float x) {
    Zombie z = MakeZombie(row, x, kHp);
    z.move->speed = 0;
    return z;
  }
  int Lost(const Zombie& z) const { return kHp - z.healthy->hp; }
  std::vector<GameObject*> Named(const char* name) const {
    std::vector<GameObject*> found;
    for (GameObject* go : engine.objects())
      if (go->name == name && !go->IsDestroying()) found.push_back(go);
    return found;
  }
};

TEST_F(AreaPlantTest, AFumeShroomPuffsForAZombieAheadInItsRowAndHurtsItsWholeStretch) {
  struct Case {
    int row;
    float dx;
    bool triggers;  // alone, it makes the mushroom puff
    int lost;       // its damage once another zombie has triggered the puff
  };
  // The stretch covers [x, x + 3]; the mushroom's own reach is 2.5.
  for (Case c : {Case{2, 0.25f, true, 40}, Case{2, 2.4f, true, 40}, Case{2, 2.9f, false, 40},
                 Case{2, 3.2f, false, 0}, Case{2, -0.25f, false, 0}, Case{1, 1, false, 0},
                 Case{3, 1, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " dx " << c.dx);
    model().Clear();
    FumeShroom* f = MakeFume(2, 2);
    const float x = f->transform().position().x;
    Zombie alone = Standing(c.row, x + c.dx);
    engine.Step();
    engine.Step();
    EXPECT_EQ(Lost(alone), c.triggers ? 40 : 0);
    if (!c.triggers) {
      Zombie trigger = Standing(2, x + 1);
      engine.Step();  // the fume is made in this frame and hurts in the next
      engine.Step();
      EXPECT_EQ(Lost(trigger), 40);
      EXPECT_EQ(Lost(alone), c.lost);
      engine.Destroy(trigger.go);
    }
    engine.Destroy(&f->gameObject());
    engine.Destroy(alone.go);
    RunFor(1);
  }
}

TEST_F(AreaPlantTest, TheFumeIsDrawnOverItsRowOncePerCooldownAndLingersHarmlessly) {
  FumeShroom* f = MakeFume(3, 1);
  Animator* animator = AnimatorOf(f);
  Zombie z = Standing(3, f->transform().position().x + 1);
  engine.Step();
  std::vector<GameObject*> fumes = Named("Fume");
  ASSERT_EQ(fumes.size(), 1u);
  EXPECT_EQ(fumes[0]->GetComponent<FumeShroomBullet>()->row, 3);
  EXPECT_EQ(fumes[0]->GetComponent<SpriteRenderer>()->sortingOrder, 4001);
  EXPECT_TRUE(animator->GetBool("isAttacking"));
  RunFor(0.55);
  EXPECT_FALSE(animator->GetBool("isAttacking"));
  EXPECT_EQ(Lost(z), 40);
  EXPECT_TRUE(Named("Fume").empty());  // gone after its 0.5 s
  RunFor(0.85);
  EXPECT_EQ(Lost(z), 40);  // still cooling down
  RunFor(0.2);
  EXPECT_EQ(Lost(z), 80);
}

TEST_F(AreaPlantTest, AGloomShroomPuffsForAZombieNearInAnyDirectionAndHurtsACircle) {
  struct Case {
    int row;
    float dx;
    bool triggers;  // within its reach of 1.2
    int lost;       // within the fume's radius of 1.5
  };
  // The gloom stands in row 2; rows are 1 apart.
  for (Case c : {Case{2, -1, true, 40}, Case{2, 1, true, 40}, Case{1, 0, true, 40},
                 Case{3, 0.6f, true, 40}, Case{1, -1, false, 40}, Case{2, 1.4f, false, 40},
                 Case{0, 0, false, 0}, Case{2, -1.6f, false, 0}, Case{3, 1.2f, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " dx " << c.dx);
    model().Clear();
    auto* g = MakeArea<GloomShroom>(2, 4, [](GloomShroom& s) {
      s.bullet = Gloom();
      s.cd = 2;
      s.range = 1.2f;
      s.attackTime = 0.5f;
    });
    const Vec3 at = g->transform().position();
    Zombie alone = MakeZombie(c.row, at.x + c.dx, kHp);
    alone.move->speed = 0;
    engine.Step();
    engine.Step();
    EXPECT_EQ(Lost(alone), c.triggers ? 40 : 0);
    if (!c.triggers) {
      Zombie trigger = Standing(2, at.x + 0.5f);
      engine.Step();
      engine.Step();
      EXPECT_EQ(Lost(trigger), 40);
      EXPECT_EQ(Lost(alone), c.lost);
      engine.Destroy(trigger.go);
    }
    std::vector<GameObject*> glooms = Named("Gloom");
    ASSERT_EQ(glooms.size(), 1u);
    EXPECT_EQ(glooms[0]->transform().Find("bullet")->GetComponent<SpriteRenderer>()->sortingOrder,
              3001);
    engine.Destroy(&g->gameObject());
    engine.Destroy(alone.go);
    RunFor(1);
  }
}

class SpikeTest : public AreaPlantTest {
 protected:
  PlantSpike* MakeSpike(int count, int row = 2, int col = 4) {
    return MakeArea<PlantSpike>(row, col, [count](PlantSpike& s) {
      s.atk = 20;
      s.attackCount = count;
      s.cd = 1;
      s.range = 0.5f;
    });
  }
  float X(int row = 2, int col = 4) const { return StageMap::GetPlantPos(row, col).x; }
};

TEST_F(SpikeTest, ItStrikesEveryZombieOnOrBesideItInItsRowOncePerCooldown) {
  PlantSpike* spike = MakeSpike(100);
  struct Near {
    int row;
    float dx;
    bool struck;
  };
  std::vector<std::pair<Near, Zombie>> zombies;
  for (Near n : {Near{2, 0, true}, Near{2, -0.4f, true}, Near{2, 0.4f, true}, Near{2, 0.6f, false},
                 Near{2, -0.6f, false}, Near{1, 0, false}})
    zombies.emplace_back(n, Standing(n.row, X() + n.dx));
  RunFor(0.1);
  for (auto& [n, z] : zombies)
    EXPECT_EQ(Lost(z), n.struck ? 20 : 0) << "row " << n.row << " dx " << n.dx;
  RunFor(1);
  EXPECT_EQ(Lost(zombies[0].second), 40);
  EXPECT_TRUE(spike->enabled());
}

TEST_F(SpikeTest, ItWearsOutAfterItsCountOfZombieHitsAndLeavesItsCellEmpty) {
  struct Case {
    int count;
    std::vector<int> waves;  // zombies standing on it at each strike
    size_t wornAfter;        // strikes until it is gone
  };
  for (const Case& c :
       {Case{5, {3, 2}, 2}, Case{1, {3}, 1}, Case{4, {1, 1, 1, 1}, 4}, Case{6, {3, 2}, 0}}) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count);
    model().Clear();
    PlantSpike* spike = MakeSpike(c.count);
    Ref<GameObject> plant = &spike->gameObject();
    for (size_t i = 0; i < c.waves.size(); ++i) {
      std::vector<Zombie> wave;
      for (int k = 0; k < c.waves[i]; ++k) wave.push_back(Standing(2, X() + 0.1f * k));
      RunFor(0.5);
      for (const Zombie& z : wave) EXPECT_EQ(Lost(z), 20) << "strike " << i + 1;
      for (const Zombie& z : wave) {
        GameModel::Remove(model().zombieList[2], z.go);
        engine.Destroy(z.go);
      }
      RunFor(0.6);
      const bool gone = c.wornAfter != 0 && i + 1 >= c.wornAfter;
      EXPECT_EQ(plant.get() == nullptr, gone) << "after strike " << i + 1;
      EXPECT_EQ(model().map[2][4].get() == nullptr, gone);
      if (gone) break;
    }
  }
}

TEST_F(SpikeTest, ReadyWithNobodyNearItStrikesInTheFrameAZombieArrives) {
  MakeSpike(10);
  RunFor(5);
  Zombie z = Standing(2, X() + 0.3f);
  engine.Step();
  EXPECT_EQ(Lost(z), 20);
}

// One state and the bool the timid mushroom shows its hiding with.
const AnimatorController* CryingController() {
  static const AnimatorController* c = [] {
    auto* ctl = new AnimatorController();
    ctl->name = "crying";
    AnimatorParameter p;
    p.name = "isCrying";
    p.id = Animator::StringToHash(p.name);
    p.type = AnimatorParameterType::Bool;
    ctl->parameters.push_back(p);
    AnimatorState idle;
    idle.name = "idle";
    idle.loop = true;
    ctl->states.push_back(idle);
    return ctl;
  }();
  return c;
}

class ScaredTest : public AreaPlantTest {
 protected:
  void SetUp() override {
    AreaPlantTest::SetUp();
    shroom = MakeArea<ScaredShroom>(
        2, 1,
        [](ScaredShroom& s) {
          s.scaredRange = 1.5f;
          s.recoverTime = 2;
        },
        [this](GameObject* go) {
          go->transform().Find("plant")->GetComponent<Animator>()->controller = CryingController();
          shoot = Add<PlantShoot>(go);
          shoot->bullets = {Pea()};
          shoot->cd = 0.5f;
          shoot->range = 8;
        });
    x = shroom->transform().position().x;
  }
  size_t Shots() const { return GameModel::GetInstance().bulletList[2].size(); }

  ScaredShroom* shroom = nullptr;
  PlantShoot* shoot = nullptr;
  float x = 0;
};

TEST_F(ScaredTest, ItHidesWhileAZombieIsNearAndComesOutAfterNobodyHasBeenNearForItsTime) {
  Zombie z = Standing(2, x + 5);  // in its sights, far enough
  engine.Step();
  EXPECT_EQ(Shots(), 1u);
  Animator* animator = AnimatorOf(shroom);

  struct Step {
    float dx;     // where the zombie stands for the next stretch of time
    double for_;  // seconds
    bool crying;  // at the end of it
  };
  // Near from any side or row counts; a return before the wait is over restarts it.
  for (Step s : {Step{1, 0.25, true}, Step{-1, 0.5, true}, Step{5, 1.5, true},
                 Step{1.4f, 0.25, true}, Step{5, 1.9, true}, Step{5, 0.2, false}}) {
    z.go->transform().SetPosition({x + s.dx, z.go->transform().position().y, 0});
    const size_t before = Shots();
    RunFor(s.for_);
    EXPECT_EQ(shroom->IsCrying(), s.crying) << "dx " << s.dx << " for " << s.for_;
    EXPECT_EQ(animator->GetBool("isCrying"), s.crying);
    EXPECT_EQ(shoot->enabled(), !s.crying);
    if (s.crying) {
      EXPECT_EQ(Shots(), before) << "a hidden mushroom shot";
    }
  }
  RunFor(0.6);
  EXPECT_GT(Shots(), 1u);

  Standing(1, x + 0.5f);
  engine.Step();
  EXPECT_TRUE(shroom->IsCrying());
}

TEST_F(ScaredTest, AShooterSwitchedBackOnWhileItHidesStaysQuiet) {
  Standing(2, x + 1);
  engine.Step();
  ASSERT_TRUE(shroom->IsCrying());
  const size_t before = Shots();
  shoot->SetEnabled(true);  // a sleep that ends does this
  RunFor(1);
  EXPECT_EQ(Shots(), before);
  EXPECT_FALSE(shoot->enabled());
}

class TorchwoodTest : public AreaPlantTest {
 protected:
  void SetUp() override {
    AreaPlantTest::SetUp();
    torch = MakeArea<Torchwood>(2, 4, [](Torchwood& t) {
      t.peaBullet = Pea();
      t.fireBullet = FirePea();
      t.range = 0.5f;
    });
    x = torch->transform().position().x;
  }
  Bullet* At(size_t i) { return model().bulletList[2].at(i)->GetComponent<Bullet>(); }

  Torchwood* torch = nullptr;
  float x = 0;
};

TEST_F(TorchwoodTest, PeasReachingItTurnToFireAndSlowingPeasToPlainEachOnce) {
  struct Case {
    const Prefab* (*bullet)();
    float dx;  // from the torchwood
    bool reversed;
    const char* becomes;  // tag afterwards
    bool moved;           // made anew at the torchwood's x
  };
  for (Case c :
       {Case{Pea, -0.5f, false, "FireBullet", true}, Case{Pea, -0.1f, false, "FireBullet", true},
        Case{SnowPea, -0.1f, false, "PeaBullet", true},
        Case{SnowPea, -0.1f, true, "PeaBullet", true},
        Case{FirePea, -0.1f, false, "FireBullet", false}, Case{Pea, 0, false, "PeaBullet", false},
        Case{Pea, 0.1f, true, "PeaBullet", false}, Case{Pea, -0.6f, false, "PeaBullet", false}}) {
    SCOPED_TRACE(::testing::Message() << c.bullet()->name << " dx " << c.dx);
    while (!model().bulletList[2].empty()) At(0)->DoDestroy();
    engine.Step();

    GameObject* old = FireRowBullet(c.bullet(), {x + c.dx, 0.3f, 0}, 2);
    old->GetComponent<SpriteRenderer>()->sortingOrder = 3007;
    if (c.reversed) old->GetComponent<Bullet>()->Reverse();
    Ref<GameObject> oldRef = old;
    for (int i = 0; i < 10; ++i) engine.Step();  // each only once, however long it stays

    ASSERT_EQ(model().bulletList[2].size(), 1u);
    Bullet* now = At(0);
    EXPECT_EQ(now->gameObject().tag, c.becomes);
    EXPECT_EQ(oldRef.get() == nullptr, c.moved);
    EXPECT_EQ(now->row(), 2);
    EXPECT_EQ(now->rightward, !c.reversed);
    EXPECT_EQ(now->GetComponent<SpriteRenderer>()->sortingOrder, 3007);
    const Vec3 p = now->transform().position();
    EXPECT_FLOAT_EQ(p.x, c.moved ? x : x + c.dx);
    EXPECT_FLOAT_EQ(p.y, 0.3f);
  }
}

TEST_F(TorchwoodTest, AReversedPeaLeftOfItIsCaughtAgainWhileAnotherRowIsLeftAlone) {
  // Made flying left at the torchwood's x, a plain pea from a snow pea is left of it on the
  // next frame and becomes fire in turn.
  GameObject* snow = FireRowBullet(SnowPea(), {x - 0.1f, 0.3f, 0}, 2);
  snow->GetComponent<Bullet>()->Reverse();
  engine.Step();
  ASSERT_EQ(model().bulletList[2].size(), 1u);
  ASSERT_EQ(At(0)->gameObject().tag, "PeaBullet");
  At(0)->transform().SetPosition({x - 0.1f, 0.3f, 0});
  engine.Step();
  ASSERT_EQ(model().bulletList[2].size(), 1u);
  EXPECT_EQ(At(0)->gameObject().tag, "FireBullet");
  EXPECT_FALSE(At(0)->rightward);

  FireRowBullet(Pea(), {x - 0.1f, -0.7f, 0}, 3);
  engine.Step();
  ASSERT_EQ(model().bulletList[3].size(), 1u);
  EXPECT_EQ(model().bulletList[3].at(0)->tag, "PeaBullet");
}

}  // namespace
}  // namespace game
