#include "card_scene.h"
#include "plants/plant_healthy.h"

namespace game {
namespace {

using testing::CardScene;

class ShovelTest : public CardScene {
 protected:
  // Starting with no cards and no sun makes the sun in each test exactly the sum of its refunds.
  void SetUp() override {
    CardScene::SetUp();
    Load({}, 0);
    Step();
  }
  float Alpha(GameObject* plant) {
    return plant->transform().Find("plant")->GetComponent<SpriteRenderer>()->color.a;
  }
  GameObject* Icon() { return GameObject::Find("ShovelBg")->transform().Find("shovel"); }
  float IconAngle() { return Icon()->transform().eulerAngles().z; }
  // Pick-ups first, drops second; a sale adds to neither.
  std::vector<int> Sounds() { return {Played("spade_up"), Played("spade_down")}; }
  void PickUp() { Tap(SlotPos()); }
};

TEST_F(ShovelTest, RefundIsSixTenthsOfThePriceRoundedDown) {
  struct Case {
    int price, refund;
  };
  // 99 gives 59.4 and so 59, while 25 and 175 come out whole at 15 and 105 and would expose a
  // product cut off just below the whole number.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{25, 15}, Case{50, 30}, Case{99, 59}, Case{100, 60},
                 Case{175, 105}, Case{4000, 2400}}) {
    EXPECT_EQ(PlantGrow::Refund(c.price), c.refund) << c.price;
  }
}

TEST_F(ShovelTest, DigsThePlantUnderThePressAndGoesBackToItsSlot) {
  GameObject* a = Planted("sprout", 1, 2, 100);
  GameObject* b = Planted("sprout", 3, 5, 25);
  Ref<GameObject> aRef = a;
  PickUp();
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 0}));
  EXPECT_NEAR(IconAngle(), 55, 1e-3) << "turned 45 degrees from its resting 10";
  Move(Cell(1, 2));
  Step();
  EXPECT_NEAR(Icon()->transform().position().x, Cell(1, 2).x + 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(Alpha(a), 0.6f);
  Move(Cell(3, 5));
  Step();
  EXPECT_FLOAT_EQ(Alpha(a), 1) << "left behind";
  EXPECT_FLOAT_EQ(Alpha(b), 0.6f);
  // Pressed straight on a, without a frame over it first: the press digs what it hits.
  Tap(Cell(1, 2));
  EXPECT_EQ(Model().sun, 60);
  EXPECT_FALSE(Model().map[1][2]);
  EXPECT_FALSE(aRef) << "dug up";
  EXPECT_FLOAT_EQ(Alpha(b), 1) << "b was only hovered";
  EXPECT_EQ(Played("dig"), 1);
  // One dig per lift: back in the slot, as it rests, with the dig sound alone.
  EXPECT_FALSE(Digger().shovel);
  EXPECT_NEAR(IconAngle(), 10, 1e-3);
  Vec3 rest = GameObject::Find("ShovelBg")->GetComponent<Shovel>()->oriPos;
  EXPECT_FLOAT_EQ(Icon()->transform().position().x, rest.x);
  EXPECT_FLOAT_EQ(Icon()->transform().position().y, rest.y);
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 0}));
  Tap(Cell(3, 5));
  EXPECT_EQ(Model().map[3][5].get(), b) << "no shovel in hand, nothing dug";
  PickUp();
  Tap(Cell(3, 5));
  EXPECT_EQ(Model().sun, 75);
  EXPECT_FALSE(Digger().shovel);
}

// The plant last hovered is never sold by a press elsewhere: the shovel goes back instead.
TEST_F(ShovelTest, APressAnywhereButOnAPlantPutsTheShovelBack) {
  GameObject* a = Planted("sprout", 0, 0, 50);
  struct Case {
    const char* what;
    Vec3 at;
  };
  const Case cases[] = {
      {"the street", {6.0f, -1.0f, 0}},
      {"left of the lawn", {-3, -1, 0}},
      {"above the lawn", {1, 2.5f, 0}},
      {"an empty cell", Cell(0, 1)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickUp();
    Move(Cell(0, 0));
    Step();
    ASSERT_FLOAT_EQ(Alpha(a), 0.6f);
    Move(c.at);
    Step();
    EXPECT_FLOAT_EQ(Alpha(a), 1) << "a press here would not dig it";
    Tap(c.at);
    EXPECT_EQ(Model().sun, 0);
    EXPECT_EQ(Model().map[0][0].get(), a);
    EXPECT_FALSE(Digger().shovel);
    EXPECT_EQ(Played("spade_down"), ++n);
  }
  EXPECT_EQ(Played("dig"), 0);
}

// Pressing a card with the shovel over a plant once sold the plant and lifted the card, and
// the next press then planted and dug in the same frame.
TEST_F(ShovelTest, ACardAndTheShovelAreNeverBothInHand) {
  Load({"card_sprout", "card_oak"}, 1000);
  Step();
  GameObject* a = Planted("sprout", 1, 2, 100);
  PickUp();
  Move(Cell(1, 2));
  Step();
  Tap(CardPos(0));
  EXPECT_FALSE(Digger().shovel) << "lifting the card put the shovel back";
  EXPECT_FLOAT_EQ(Alpha(a), 1);
  EXPECT_EQ(Model().map[1][2].get(), a);
  EXPECT_EQ(Model().sun, 1000);
  EXPECT_EQ(Planter().selectedCard.get(), barCards[0]);
  Move(Cell(2, 2));
  Step();
  Tap(Cell(2, 2));
  EXPECT_EQ(Model().sun, 950);
  ASSERT_TRUE(Model().map[2][2]) << "planted, not dug";
  EXPECT_EQ(Played("dig"), 0);

  // And the other way: the shovel lifted puts the card back.
  Tap(CardPos(1));
  ASSERT_TRUE(Planter().selectedCard);
  PickUp();
  EXPECT_FALSE(Planter().selectedCard);
  EXPECT_FALSE(barCards[1]->Has(Card::SELECTED));
  EXPECT_TRUE(Digger().shovel);
  Tap(Cell(2, 2));
  EXPECT_FALSE(Model().map[2][2]) << "dug, nothing planted";
  EXPECT_EQ(Model().sun, 980);
}

// The secondary button and the back key put back whatever is in hand; the back key opens the
// menu only with nothing in hand.
TEST_F(ShovelTest, TheBackKeyPutsBackWhatIsInHandBeforeItOpensTheMenu) {
  Json probe = Json::array({Json::parse(R"({"name": "Menu", "components": [
      {"type": "AfterGrowProbe"}]})")});
  Json back = Json::parse(R"({"type": "BackKey", "onBack": [
      {"object": "Menu", "component": "AfterGrowProbe", "method": "AfterGrow"}]})");
  Load({"card_sprout"}, 100, probe, back);
  Step();
  int& menuOpened = GameObject::Find("Menu")->GetComponent<AfterGrowProbe>()->count;
  PickUp();
  BackKey();
  EXPECT_FALSE(Digger().shovel);
  EXPECT_EQ(menuOpened, 0);
  Tap(CardPos(0));
  ASSERT_TRUE(Planter().selectedCard);
  BackKey();
  EXPECT_FALSE(Planter().selectedCard);
  EXPECT_FALSE(Planter().selectedPlant);
  EXPECT_EQ(menuOpened, 0);
  BackKey();
  EXPECT_EQ(menuOpened, 1) << "nothing in hand: the menu";
}

// A plant tagged "UnableSell", and the game's own crater, which holds its cell with nothing
// to dig up.
TEST_F(ShovelTest, UnsellablePlantsAreNeverHighlightedAndAPressOnThemDrops) {
  // Copied into the test's own asset folder so that the crater can be planted by name like the
  // test's other templates.
  std::filesystem::copy_file(LAWNGUARD_SOURCE_ASSETS "/prefabs/crater.prefab.json",
                             root / "prefabs" / "crater.prefab.json");
  int drops = 0;
  for (const char* name : {"tombstone", "crater"}) {
    SCOPED_TRACE(name);
    GameObject* stone = Planted(name, 2, 2, 100);
    PickUp();
    Move(Cell(2, 2));
    Step();
    EXPECT_FLOAT_EQ(Alpha(stone), 1);
    EXPECT_FALSE(Digger().selectedPlant);
    Tap(Cell(2, 2));
    EXPECT_EQ(Model().map[2][2].get(), stone);
    EXPECT_EQ(Model().sun, 0);
    EXPECT_FALSE(Digger().shovel);
    EXPECT_EQ(Played("spade_down"), ++drops);
    // Object and map entry are both cleared by hand, so that the next name finds the cell empty.
    Destroy(stone);
    Model().map[2][2] = nullptr;
    Step();
  }
}

// A plant lying flat with no health of its own, as the spikeweed: the shovel still digs it up,
// frees its cell and refunds it.
TEST_F(ShovelTest, APlantWithNoHealthIsDugUpAndLeavesItsCell) {
  Write("prefabs/flatweed.prefab.json", R"({"name": "flatweed", "components": [
    {"type": "PlantGrow"}, {"type": "PlantSpriteDisplay"}],
    "children": [{"name": "plant", "components": [{"type": "SpriteRenderer", "sprite": "leaf"}]},
                 {"name": "shadow", "components": [{"type": "SpriteRenderer", "sprite": "leaf"}]}]})");
  GameObject* flat = Planted("flatweed", 2, 3, 100);
  ASSERT_FALSE(flat->GetComponent<PlantHealthy>());
  Ref<GameObject> flatRef = flat;
  PickUp();
  Move(Cell(2, 3));
  Step();
  EXPECT_FLOAT_EQ(Alpha(flat), 0.6f);
  Tap(Cell(2, 3));
  Step();
  EXPECT_EQ(Model().sun, 60);
  EXPECT_FALSE(Model().map[2][3]);
  EXPECT_FALSE(flatRef) << "dug up";
}

TEST_F(ShovelTest, DroppingRestoresTheHighlightedPlantAndPickingUpAgainTurnsFromRest) {
  GameObject* a = Planted("sprout", 4, 4, 50);
  struct Case {
    const char* what;
    int button;  // the press that drops it: on the slot (picks it up again) or secondary
    bool carriedAfter;
  };
  int n = 0;
  for (Case c : {Case{"slot again", 0, true}, Case{"secondary", 1, false}}) {
    SCOPED_TRACE(c.what);
    ++n;
    PickUp();
    Move(Cell(4, 4));
    Step();
    ASSERT_FLOAT_EQ(Alpha(a), 0.6f);
    // A press on the slot drops the shovel and lifts it again in one tap; a second turn starting
    // from 55 instead of the resting 10 would end at 100.
    Tap(c.button == 0 ? SlotPos() : Cell(4, 4), c.button);
    EXPECT_FLOAT_EQ(Alpha(a), 1);
    EXPECT_FALSE(Digger().selectedPlant);
    EXPECT_EQ(static_cast<bool>(Digger().shovel), c.carriedAfter);
    EXPECT_NEAR(IconAngle(), c.carriedAfter ? 55 : 10, 1e-3) << "45 from rest, never 90";
    EXPECT_EQ(Model().map[4][4].get(), a);
    // Puts the shovel back, so that the next case starts with an empty hand.
    if (c.carriedAfter) Tap(Cell(0, 8), 1);
  }
  // The slot case lifts twice and drops twice, the secondary case adds one of each.
  EXPECT_EQ(Sounds(), (std::vector<int>{3, 3}));
  Tap(Cell(4, 4), 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{3, 3})) << "nothing to drop, nothing heard";

  // Switched off with the shovel over the plant (the stage is lost): back in the slot.
  PickUp();
  Move(Cell(4, 4));
  Step();
  // No step follows, so the shovel and the plant's alpha must be restored within the call itself.
  Digger().SetEnabled(false);
  EXPECT_FALSE(Digger().shovel);
  EXPECT_FLOAT_EQ(Alpha(a), 1);
  EXPECT_NEAR(IconAngle(), 10, 1e-3);
}

}  // namespace
}  // namespace game
