#include "projectiles/search_zombie.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;

class SearchZombieTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    GameObject* go = engine.CreateObject("Searcher");
    go->transform().SetPosition({1, -0.5f, 0});
    search = go->AddComponent<SearchZombie>();
  }
  // A bare zombie root in `row`'s list; the searches read only positions and the lists.
  GameObject* At(int row, float x, float y = -0.5f) {
    GameObject* go = engine.CreateObject("Zombie");
    go->transform().SetPosition({x, y, 0});
    model().zombieList[row].push_back(go);
    return go;
  }
  SearchZombie* search = nullptr;
};

TEST_F(SearchZombieTest, AnEmptyLawnAndDestroyedEntriesFindNothing) {
  GameObject* gone = At(2, 1.5f);
  engine.Destroy(gone);
  engine.Step();  // the entry stays in the list but tests empty
  ASSERT_EQ(model().zombieList[2].size(), 1u);
  EXPECT_FALSE(search->IsZombieInRange(2, -10, 10));
  EXPECT_FALSE(search->IsZombieInRange(100));
  EXPECT_EQ(search->SearchClosetZombie(2, -10, 10), nullptr);
  EXPECT_EQ(search->SearchClosetZombie(100), nullptr);
  EXPECT_TRUE(search->SearchZombiesInRange(2, -10, 10).empty());
  EXPECT_TRUE(search->SearchZombiesInRange(100).empty());
  // A row off the lawn is a caller error; it reads nothing.
  At(0, 1.5f);
  EXPECT_FALSE(search->IsZombieInRange(-1, -10, 10));
  EXPECT_EQ(search->SearchClosetZombie(5, -10, 10), nullptr);
  EXPECT_TRUE(search->SearchZombiesInRange(5, -10, 10).empty());
}

TEST_F(SearchZombieTest, RowBandBoundsAreInclusiveForAllThreeForms) {
  struct Case {
    float min, max, dx;
    bool counts;
  };
  // Binary-exact offsets from the searcher's x = 1.
  for (Case c : {Case{0.5f, 1, 0.5f, true}, Case{0.5f, 1, 1, true}, Case{0, 1, 0, true},
                 Case{0.5f, 1, 0.4375f, false}, Case{0.5f, 1, 1.0625f, false},
                 Case{-1, 0, -1, true}, Case{-1, 0, 0.0625f, false}}) {
    model().Clear();
    At(3, 1 + c.dx);
    At(2, 1 + c.dx);  // same x, another row: never in row 3's answers twice
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "] dx " << c.dx);
    EXPECT_EQ(search->IsZombieInRange(3, c.min, c.max), c.counts);
    EXPECT_EQ(search->SearchClosetZombie(3, c.min, c.max) != nullptr, c.counts);
    EXPECT_EQ(search->SearchZombiesInRange(3, c.min, c.max).size(), c.counts ? 1u : 0u);
  }
}

TEST_F(SearchZombieTest, ClosestInABandHasTheSmallestOffsetAndTheEarlierEntryOnATie) {
  GameObject* behind = At(1, 0.75f);  // dx -0.25
  GameObject* ahead = At(1, 1.125f);  // dx 0.125
  EXPECT_EQ(search->SearchClosetZombie(1, -1, 1), ahead);
  // Plants look only ahead: the nearer zombie that walked past is ignored.
  GameObject* past = At(1, 0.9375f);  // dx -0.0625
  EXPECT_EQ(search->SearchClosetZombie(1, -1, 1), past);
  EXPECT_EQ(search->SearchClosetZombie(1, 0, 0.8f), ahead);
  (void)behind;

  model().Clear();
  GameObject* first = At(4, 0.75f);  // dx -0.25, entered first
  At(4, 1.25f);                      // dx +0.25
  EXPECT_EQ(search->SearchClosetZombie(4, -1, 1), first);
}

TEST_F(SearchZombieTest, RadiusFormsCountExactlyRangeExceptTheClosest) {
  GameObject* z = At(0, 1, 0.5f);  // straight above, exactly 1 away
  EXPECT_TRUE(search->IsZombieInRange(1));
  EXPECT_EQ(search->SearchZombiesInRange(1).size(), 1u);
  EXPECT_EQ(search->SearchClosetZombie(1), nullptr);
  EXPECT_EQ(search->SearchClosetZombie(1.0625f), z);
  EXPECT_FALSE(search->IsZombieInRange(0.9375f));
}

TEST_F(SearchZombieTest, RadiusFormsReachOtherRowsInRowThenListOrder) {
  // A searcher at a plant's spot in row 2 and a zombie one row up: 1 apart.
  search->transform().SetPosition({1.7f, -0.4f, 0});
  GameObject* up = At(1, 1.7f, 0.6f);
  EXPECT_TRUE(search->IsZombieInRange(1.0f));

  GameObject* r3a = At(3, 1.7f, -1.4f);  // 1 away too, a later row
  GameObject* r1b = At(1, 2.2f, 0.6f);   // farther, row 1, entered after r3a
  GameObject* r0 = At(0, 1.7f, 1.6f);    // 2 away, row 0
  auto all = search->SearchZombiesInRange(3);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], r0);
  EXPECT_EQ(all[1], up);
  EXPECT_EQ(all[2], r1b);
  EXPECT_EQ(all[3], r3a);
  // Equal distance: the lower row wins.
  EXPECT_EQ(search->SearchClosetZombie(3), up);
}

TEST_F(SearchZombieTest, TheArrayIsASnapshotThatStaysWhileItsZombiesAreKilled) {
  std::vector<testing::Zombie> zombies;
  for (float x : {1.25f, 1.5f, 1.75f}) zombies.push_back(MakeZombie(2, x));
  search->transform().SetPosition({1, -0.4f, 0});
  auto found = search->SearchZombiesInRange(2, 0, 1);
  ASSERT_EQ(found.size(), 3u);
  for (const auto& z : found) z->GetComponent<ZombieHealthy>()->Damage(1000);
  EXPECT_EQ(found.size(), 3u);
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], zombies[i].go);
  EXPECT_TRUE(model().zombieList[2].empty());
  EXPECT_TRUE(search->SearchZombiesInRange(2, 0, 1).empty());
}

}  // namespace
}  // namespace game
