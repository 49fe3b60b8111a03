// The row index against the searches' definitions: random lawns where zombies walk, jump rows,
// die, enter twice and get parented between the questions, and every answer of the row-band
// and radius forms (ties and order included) is compared with a plain pass over the lists.
#include <random>

#include "projectiles/search_zombie.h"
#include "projectiles/zombie_index.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;

// The definitions: one pass over the row list.
struct Plain {
  const RowList& list;
  float x;
  bool Any(float min, float max) const { return ZombieIndex::ScanAny(list, x, min, max); }
  GameObject* Closest(float min, float max) const {
    return ZombieIndex::ScanClosest(list, x, min, max);
  }
  std::vector<Ref<GameObject>> All(float min, float max) const {
    std::vector<Ref<GameObject>> out;
    ZombieIndex::ScanAll(list, x, min, max, out);
    return out;
  }
};

class ZombieIndexTest : public StageFixture {
 protected:
  std::mt19937 rng{20261224};
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
  // Coarse values give many equal offsets (ties), fine ones everything else.
  float X() {
    return Int(0, 1) ? static_cast<float>(Int(-8, 24)) * 0.25f
                     : std::uniform_real_distribution<float>(-3, 7)(rng);
  }
  GameObject* Zombie(int row) {
    GameObject* go = engine.CreateObject("Zombie");
    go->transform().SetPosition({X(), -0.5f, 0});
    model().zombieList[row].push_back(go);
    return go;
  }
  GameObject* AnyListed() {
    auto& list = model().zombieList[Int(0, GameModel::ROWS - 1)];
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(Int(0, static_cast<int>(list.size()) - 1))].get();
  }

  // One change of the kind a stage makes between two searches.
  void Change() {
    GameObject* z = AnyListed();
    switch (Int(0, 9)) {
      case 0:
        Zombie(Int(0, 4));
        break;
      case 1:  // walks, through the transform's methods
      case 2:
        if (z) z->transform().Translate({-0.01f * static_cast<float>(Int(1, 30)), 0, 0}, false);
        break;
      case 3:
        if (z) z->transform().SetPosition({X(), z->transform().position().y, 0});
        break;
      case 4: {  // changes row
        if (!z) break;
        for (auto& list : model().zombieList) {
          if (GameModel::Remove(list, z)) break;
        }
        model().zombieList[Int(0, 4)].push_back(z);
        break;
      }
      case 5:  // dies; the entry stays until the frame ends, then reads empty
        if (z) engine.Destroy(z);
        break;
      case 6:
        if (z) GameModel::Remove(model().zombieList[Int(0, 4)], z);
        break;
      case 7:
        engine.Step();
        break;
      case 8:  // listed twice, rarely; or parented under another object
        if (z && Int(0, 5) == 0) model().zombieList[Int(0, 4)].push_back(z);
        if (z && Int(0, 5) == 0) z->transform().SetParent(Int(0, 1) ? AnyListed() : nullptr);
        break;
      default:  // plain writes between frames are read again on the next frame
        if (z) {
          Ref<GameObject> alive = z;  // a zombie that died above is freed by this step
          engine.Step();
          if (alive) z->transform().localPosition.x = X();
          engine.Step();
        }
        break;
    }
  }
};

TEST_F(ZombieIndexTest, AnswersMatchThePlainPassOnRandomLawns) {
  GameObject* searcher = engine.CreateObject("Searcher");
  auto* search = searcher->AddComponent<SearchZombie>();
  int lawns = 0, compared = 0, found = 0;
  for (; lawns < 3000; ++lawns) {
    model().Clear();
    for (int i = Int(0, 40); i > 0; --i) Zombie(Int(0, 4));
    for (int q = 0; q < 12; ++q) {
      for (int c = Int(0, 3); c > 0; --c) Change();
      searcher->transform().SetPosition({X(), -0.5f, 0});
      const int row = Int(0, 4);
      float min = X() - 2, max = X() - 2;
      if (Int(0, 2) == 0) min = -max;  // symmetric bands tie +d with -d
      if (Int(0, 4) == 0) std::swap(min, max);
      const Plain plain{model().zombieList[row], searcher->transform().position().x};
      SCOPED_TRACE(::testing::Message() << "lawn " << lawns << " query " << q << " row " << row
                                        << " [" << min << ", " << max << "]");
      ASSERT_EQ(search->IsZombieInRange(row, min, max), plain.Any(min, max));
      GameObject* closest = search->SearchClosetZombie(row, min, max);
      ASSERT_EQ(closest, plain.Closest(min, max));
      ASSERT_EQ(search->SearchZombiesInRange(row, min, max), plain.All(min, max));
      // The radius forms, from a searcher on some row's line or between two.
      searcher->transform().SetPosition({X(), -2.5f + 0.5f * static_cast<float>(Int(0, 10)), 0});
      const Vec3 at = searcher->transform().position();
      const float range = Int(0, 3) == 0 ? static_cast<float>(Int(0, 8)) * 0.25f : X() / 2;
      SCOPED_TRACE(::testing::Message() << "radius " << range);
      ASSERT_EQ(search->IsZombieInRange(range), ZombieIndex::ScanAnyNear(model(), at, range));
      ASSERT_EQ(search->SearchClosetZombie(range),
                ZombieIndex::ScanClosestNear(model(), at, range));
      ASSERT_EQ(search->SearchZombiesInRange(range), ZombieIndex::ScanAllNear(model(), at, range));
      ++compared;
      found += closest != nullptr;
    }
  }
  // The lawns are not trivially empty or full.
  EXPECT_GT(found, compared / 4);
  EXPECT_LT(found, compared * 3 / 4 + compared / 5);
}

}  // namespace
}  // namespace game
