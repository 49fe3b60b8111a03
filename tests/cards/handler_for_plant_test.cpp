/*
 * Plays the whole path of a plant from the bar to the lawn through simulated pointer input. A tap
 * on a usable card gives the planter a selected card, a carried plant that follows the pointer and
 * a preview that snaps to the cell below it; a press then either plants and charges, or cancels
 * and frees both plants. The sound counts are listed as lift, cancel, plant, and they tell a
 * cancel followed by a new lift from a press that did nothing. The last test skips the pointer and
 * checks the cell rules directly.
 */
#include <algorithm>
#include <cmath>

#include "card_scene.h"
#include "cards/card_show.h"
#include "plants/pumpkin_grow.h"
#include "plants/sprite_display.h"

namespace game {
namespace {

using testing::CardScene;

class PlantingTest : public CardScene {
 protected:
  SpriteRenderer* Picture(GameObject* plant) {
    return plant->transform().Find("plant")->GetComponent<SpriteRenderer>();
  }
  // Counts the AfterGrow calls the plant has had: 0 while it is carried, 1 once it is planted.
  int AfterGrows(GameObject* plant) { return plant->GetComponent<AfterGrowProbe>()->count; }
  // Picks the bar card k up and carries its plant to `to`.
  void Carry(size_t k, Vec3 to) {
    // The tap must come first, as the plant exists only once the card is lifted. The closing step
    // lets the planter see the new pointer position and update its row and column.
    Tap(CardPos(k));
    Move(to);
    Step();
  }
  // The card, the carried plant and the preview must all be let go together, whether the plant was
  // placed or put back.
  void ExpectIdle() {
    EXPECT_FALSE(Planter().selectedCard);
    EXPECT_FALSE(Planter().selectedPlant);
    EXPECT_FALSE(Planter().tempPlant);
  }
};

TEST_F(PlantingTest, PlantingAUsableCardPutsItsPlantInTheCellAndChargesOnce) {
  Load({"card_sprout", "card_oak"}, 200);
  Step();
  Tap(CardPos(1));  // price 100, cooldown 7.5 s
  Card* card = barCards[1];
  EXPECT_EQ(card->state, Card::SELECTED);
  EXPECT_EQ(PlantSounds(), (std::vector<int>{1, 0, 0}));
  GameObject* preview = Planter().tempPlant.get();
  GameObject* carried = Planter().selectedPlant.get();
  ASSERT_TRUE(preview && carried);
  EXPECT_EQ(Picture(preview)->color, (Color{1, 1, 1, 0.6f}));
  // Far above the 3000 it gets in row 2, so the plant in hand is drawn over those on the lawn.
  EXPECT_EQ(Picture(carried)->sortingOrder, 15000);
  EXPECT_EQ(AfterGrows(carried), 0) << "a carried plant stays inert";

  Move({1.3f, -0.4f, 0});  // over row 2, column 4
  Step();
  EXPECT_EQ(Planter().row, 2);
  EXPECT_EQ(Planter().col, 4);
  Vec3 cell = StageMap::GetPlantPos(2, 4);
  EXPECT_FLOAT_EQ(preview->transform().position().x, cell.x);
  EXPECT_FLOAT_EQ(preview->transform().position().y, cell.y);
  EXPECT_EQ(Picture(preview)->sortingOrder, 3000);
  // Unlike the preview, the carried plant keeps to the pointer and not to the cell: x stays 1.3,
  // and y is -0.4 less 0.3.
  EXPECT_NEAR(carried->transform().position().x, 1.3f, 1e-4);
  EXPECT_NEAR(carried->transform().position().y, -0.7f, 1e-4) << "hangs below the pointer";
  EXPECT_FALSE(preview->transform().Find("shadow")->activeSelf());

  Ref<GameObject> previewRef = preview;  // the preview is freed at the end of the planting frame
  Press({1.3f, -0.4f, 0});
  Step();
  EXPECT_EQ(Model().sun, 100);
  EXPECT_EQ(card->state, Card::CD);
  EXPECT_EQ(LookName(card), "off");
  // The carried object itself becomes the planted one, not a copy of it.
  EXPECT_EQ(Model().map[2][4].get(), carried);
  EXPECT_EQ(AfterGrows(carried), 1);
  EXPECT_EQ(Picture(carried)->sortingOrder, 3000);
  EXPECT_TRUE(carried->transform().Find("shadow")->activeSelf());
  EXPECT_EQ(carried->GetComponent<PlantGrow>()->price, 100) << "the plant knows its refund";
  EXPECT_EQ(PlantSounds(), (std::vector<int>{1, 0, 1}));
  ExpectIdle();
  EXPECT_FALSE(previewRef) << "the preview is gone";
  // One second is well inside the 7.5 s cooldown, so a second charge or a repeated planting would
  // show here.
  Run(1);
  EXPECT_EQ(Model().sun, 100) << "charged once";
  EXPECT_EQ(Model().map[2][4].get(), carried);
}

TEST_F(PlantingTest, PressWhereThePlantCannotGoCancelsWithTheCancelSound) {
  Load({"card_sprout"}, 100);
  GameObject* standing = Planted("sprout", 1, 1);
  Step();
  struct Case {
    const char* what;
    Vec3 at;
  };
  // One cell that is taken and three points outside the grid must all end in the same cancel.
  const Case cases[] = {
      {"occupied cell", Cell(1, 1)},
      {"left of the lawn", {-2.3f, 0, 0}},
      {"right border", {5.2f, 0.3f, 0}},
      {"below the lawn", {1, -2.8f, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    Carry(0, c.at);
    // A Ref reads as empty once its object is destroyed, so it can be tested after the cancel
    // where a plain pointer could not.
    Ref<GameObject> carried = Planter().selectedPlant;
    ASSERT_TRUE(carried);
    // Row -1 stands for no valid cell; the preview is then parked at x 1000, far off the lawn.
    EXPECT_EQ(Planter().row, -1);
    EXPECT_FLOAT_EQ(Planter().tempPlant->transform().position().x, 1000);
    Press(c.at);
    Step();
    // Each round adds one lift and one cancel, so after the third case the counts are 3, 3, 0.
    EXPECT_EQ(PlantSounds(), (std::vector<int>{n, n, 0}));
    ExpectIdle();
    EXPECT_FALSE(carried) << "the carried plant is gone";
    EXPECT_EQ(Model().sun, 100);
    EXPECT_EQ(Model().map[1][1].get(), standing);
    // The card must be NORMAL again, with no cooldown begun, or the next round could not lift it.
    Step();
    EXPECT_EQ(barCards[0]->state, Card::NORMAL);
    EXPECT_EQ(LookName(barCards[0]), "on");
  }
}

TEST_F(PlantingTest, SecondaryButtonCancelsAndIsSilentWithNothingSelected) {
  Load({"card_sprout"}, 100);
  Step();
  // The second argument picks the button, 1 being the secondary one.
  Tap(Cell(2, 2), 1);
  EXPECT_EQ(PlantSounds(), (std::vector<int>{0, 0, 0}));
  Carry(0, Cell(2, 2));
  // The cell is free and the sun suffices, so a primary press here would have planted.
  Tap(Cell(2, 2), 1);
  EXPECT_EQ(PlantSounds(), (std::vector<int>{1, 1, 0}));
  ExpectIdle();
  EXPECT_FALSE(Model().map[2][2]);
}

TEST_F(PlantingTest, PressOnAColliderWhileCarryingCancelsFirst) {
  Load({"card_sprout", "card_oak"}, 500);
  Step();
  // The same card again: cancelled, then picked up anew.
  Carry(0, Cell(0, 0));
  Ref<GameObject> first = Planter().selectedPlant;
  Tap(CardPos(0));
  // Lift, cancel, lift: the second tap does both of the last two, so the counts go from 1, 0 to 2,
  // 1.
  EXPECT_EQ(PlantSounds(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(barCards[0]->state, Card::SELECTED);
  // The second lift makes a new plant; the one from the first lift is destroyed, not reused.
  EXPECT_FALSE(first);
  EXPECT_TRUE(Planter().selectedPlant);
  // Another card: the first one is put back, the second one taken.
  Tap(CardPos(1));
  EXPECT_EQ(PlantSounds(), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(Planter().selectedCard.get(), barCards[1]);
  EXPECT_FALSE(barCards[0]->Has(Card::SELECTED));
  // Any other collider (the shovel slot) only cancels.
  Tap(SlotPos());
  EXPECT_EQ(PlantSounds(), (std::vector<int>{3, 3, 0}));
  ExpectIdle();
}

TEST_F(PlantingTest, SwitchedOffWhileCarryingPutsThePlantBack) {
  Load({"card_sprout"}, 100);
  Step();
  Carry(0, Cell(1, 1));
  Ref<GameObject> carried = Planter().selectedPlant;
  Planter().SetEnabled(false);  // the stage is lost
  // Destroyed objects are freed at the end of a frame, so the Ref is read only after this step.
  Step();
  EXPECT_FALSE(carried);
  ExpectIdle();
  EXPECT_FALSE(barCards[0]->Has(Card::SELECTED));
  // The cell is free, but a planter that is switched off must not act on the press.
  Tap(Cell(1, 1));
  EXPECT_FALSE(Model().map[1][1]);
}

TEST_F(PlantingTest, LeavingTheSceneWhileCarryingLeavesNoPlantBehind) {
  Load({"card_sprout"}, 100);
  Step();
  Carry(0, Cell(1, 1));
  engine.LoadScene("Cards");  // a restart from the stage menu
  Step(2);
  int plants = 0;
  // Looks through every object in the engine by name, since a leaked plant need not be held by the
  // planter or the map.
  for (GameObject* go : engine.objects()) plants += go->name == "sprout";
  EXPECT_EQ(plants, 0);
}

// A greyed card once dropped the card in hand and played the lift sound as if it had worked.
TEST_F(PlantingTest, ARefusedCardSaysNoAndKeepsWhatIsInHand) {
  // 135 is chosen so that, after the sprout's 50, the 85 left lies between the shell's 75 and the
  // oak's 100: one card is cooling, one is too dear and one is usable.
  Load({"card_sprout", "card_oak", "card_shell"}, 135);
  Step();
  barCards[0]->Select();  // sun 85: the sprout cools down, the oak (100) is short of sun
  Step();
  auto* show = barCards[1]->GetComponent<CardShow>();
  TextRenderer* price = barCards[1]->transform().Find("Price")->GetComponent<TextRenderer>();
  // The colours and the position are read before the refusal, as they are what the card must
  // return to.
  const Color priceColor = price->color;
  SpriteRenderer* face = barCards[1]->GetComponent<SpriteRenderer>();
  const Color faceColor = face->color;
  const Vec3 rest = barCards[1]->transform().localPosition;

  // Nothing in hand: the cancel sound, a shake and the price in red, then as it was.
  Tap(CardPos(1));
  EXPECT_FALSE(Planter().selectedCard);
  EXPECT_EQ(PlantSounds(), (std::vector<int>{0, 1, 0}));
  EXPECT_NE(price->color, priceColor);
  EXPECT_NE(face->color, faceColor);
  float swing = 0;
  // A shake passes through its rest position, so a single frame could miss it; the largest offset
  // over ten frames is kept instead.
  for (int i = 0; i < 10; ++i, Step()) {
    swing = std::max(swing, std::abs(barCards[1]->transform().localPosition.x - rest.x));
  }
  EXPECT_GT(swing, 0.02f) << "it shakes";
  Run(0.5);
  EXPECT_EQ(price->color, priceColor);
  EXPECT_EQ(face->color, faceColor);
  EXPECT_FLOAT_EQ(barCards[1]->transform().localPosition.x, rest.x);
  EXPECT_EQ(show->refuseLeft, 0);

  // A card in hand stays there, whichever greyed card is pressed.
  Tap(CardPos(2));  // the shell, 75: usable
  ASSERT_EQ(Planter().selectedCard.get(), barCards[2]);
  Ref<GameObject> carried = Planter().selectedPlant;
  // Covers both reasons for a refusal: card 0 is still cooling, card 1 is short of sun.
  for (size_t k : {0u, 1u}) {
    Tap(CardPos(k));
    EXPECT_EQ(Planter().selectedCard.get(), barCards[2]) << k;
    EXPECT_TRUE(carried) << k;
    EXPECT_FALSE(barCards[k]->Has(Card::SELECTED)) << k;
  }
  // The only lift is the shell's. The three cancel sounds are the refusal with an empty hand and
  // the two just now, none of which dropped the shell.
  EXPECT_EQ(PlantSounds(), (std::vector<int>{1, 3, 0}));
  // And so does the shovel.
  Tap(Cell(3, 3), 1);
  Tap(SlotPos());
  Tap(CardPos(1));
  EXPECT_TRUE(Digger().shovel);
}

TEST_F(PlantingTest, APressThatAMenuButtonTakesDoesNotPlant) {
  Json menu = Json::parse(R"([{"name": "Canvas", "components": [{"type": "Canvas",
      "referenceResolution": [1280, 720]}], "children": [{"name": "btn", "components": [
      {"type": "RectTransform", "size": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]}])");
  Load({"card_sprout"}, 100, menu);
  Step();
  // The centre of the 1280 by 720 screen, which the 200 by 200 button covers.
  Vec3 middle = Camera::main()->ScreenToWorldPoint({640, 360, 0});
  Carry(0, middle);
  // Guards the test itself: the point lies over a valid cell, so only the button can be what keeps
  // the press from planting.
  ASSERT_NE(Planter().row, -1);
  Tap(middle);
  EXPECT_TRUE(Planter().selectedPlant) << "still carried";
  EXPECT_EQ(Model().sun, 100);
  EXPECT_EQ(PlantSounds(), (std::vector<int>{1, 0, 0}));
}

// A pumpkin shell takes one plant: a second plant for the same shell is refused.
TEST_F(PlantingTest, OrdinaryPlantsGoIntoEmptyCellsAndBarePumpkinsOnly) {
  Load({"card_sprout"}, 0);
  GameObject* plain = Planted("sprout", 0, 0);
  GameObject* bare = Planted("shell", 0, 1);
  GameObject* full = Planted("shell", 0, 2);
  // Planted into the cell of the shell above, it becomes the shell's inner plant, and the map goes
  // on pointing at the shell.
  GameObject* inner = Planted("sprout", 0, 2);
  GameObject* emptied = Planted("shell", 0, 3);
  // Borrows a plant from a far cell and destroys it, which leaves the shell with a reference to a
  // dead object; that must count as bare.
  emptied->GetComponent<PumpkinGrow>()->innerPlant = Planted("sprout", 4, 8);
  Destroy(Model().map[4][8].get());
  Step();
  ASSERT_EQ(Model().map[0][2].get(), full) << "the cell keeps the pumpkin";
  ASSERT_EQ(full->GetComponent<PumpkinGrow>()->innerPlant.get(), inner);

  // Made but not yet placed, so one plant can be asked about each cell in turn and then be grown
  // for real.
  auto* grow = Instantiate(Prefab::Load("sprout"), {})->GetComponent<PlantGrow>();
  struct Case {
    const char* what;
    int col;
    bool allowed;
  };
  for (Case c : {Case{"a plant", 0, false}, Case{"a bare pumpkin", 1, true},
                 Case{"a pumpkin with a plant", 2, false},
                 Case{"a pumpkin whose plant is gone", 3, true}, Case{"nothing", 4, true}}) {
    EXPECT_EQ(grow->canGrowInMap(0, c.col), c.allowed) << c.what;
  }
  // Growing into the bare shell fills its inner plant and leaves both the cell's own entry and the
  // neighbouring cell as they were.
  grow->grow(0, 1);
  EXPECT_EQ(Model().map[0][1].get(), bare);
  EXPECT_EQ(bare->GetComponent<PumpkinGrow>()->innerPlant.get(), &grow->gameObject());
  EXPECT_EQ(Model().map[0][0].get(), plain);
}

}  // namespace
}  // namespace game
