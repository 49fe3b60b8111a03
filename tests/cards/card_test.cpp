/*
 * Drives a bar card through frames and checks what it charges, how its cooldown runs and what it
 * shows. Each test that needs a card loads a bar with a given amount of sun, then sets the card or
 * the model directly or calls Select, steps the engine and reads back the state flags, the sprite
 * look, the child labels or the GUI boxes. State and look are checked separately because the look
 * can trail the state by a frame.
 */
#include "card_scene.h"
#include "cards/card_show.h"
#include "platform/ui/gui.h"

namespace game {

// Lets scene JSON name the probe as a component type, as the back key test of the shovel does.
LG_REGISTER_COMPONENT(AfterGrowProbe);

namespace {

using testing::CardScene;

class CardTest : public CardScene {
 protected:
  // The child must exist and carry a TextRenderer, since neither lookup is checked.
  std::string Label(const Card* card, const char* child) {
    return card->transform().Find(child)->GetComponent<TextRenderer>()->text;
  }
};

TEST_F(CardTest, StateAndLookFollowTheSunAndTheCooldown) {
  Load({"card_sprout"}, 0);
  Card* card = barCards[0];  // price 50, cooldown 5 s
  struct Case {
    const char* what;
    int sun;
    bool cooling;
    int state;
  };
  // The price itself is enough: 50 sun buys the card, 49 does not. CD and NO_SUN are separate
  // flags, so a card can hold both.
  const Case cases[] = {
      {"short of sun", 49, false, Card::NO_SUN},
      {"exactly the price", 50, false, Card::NORMAL},
      {"plenty", 500, false, Card::NORMAL},
      {"negative sun", -10, false, Card::NO_SUN},
      {"cooling with sun", 500, true, Card::CD},
      {"cooling without sun", 10, true, Card::CD | Card::NO_SUN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // NO_SUN is never set here, so where a case expects it, the step must have raised it from the
    // sun count.
    card->state = c.cooling ? Card::CD : Card::NORMAL;
    // Far longer than one frame, so a cooling case cannot run out during the step.
    card->cdTime = 100;
    Model().sun = c.sun;
    Step();
    EXPECT_EQ(card->state, c.state);
    EXPECT_EQ(LookName(card), c.state == Card::NORMAL ? "on" : "off");
  }
}

TEST_F(CardTest, SelectChargesOnceAndCoolsDownForCdSeconds) {
  Load({"card_sprout"}, 120);
  Card* card = barCards[0];
  // Set by hand in place of a lift. Select must replace the flag with CD alone and take 50 from
  // 120.
  card->state = Card::SELECTED;
  card->Select();
  EXPECT_EQ(Model().sun, 70);
  EXPECT_EQ(card->state, Card::CD);
  EXPECT_FLOAT_EQ(card->cdTime, 5);
  EXPECT_EQ(LookName(card), "off") << "greyed at once, not a frame later";
  Run(4.9);
  EXPECT_EQ(Model().sun, 70);
  EXPECT_TRUE(card->Has(Card::CD));
  Run(0.2);
  EXPECT_EQ(card->state, Card::NORMAL);
  Step();
  EXPECT_EQ(LookName(card), "on");
}

// The frame's update looks at the sun before it counts the cooldown down, so a card that
// becomes affordable in the frame its cooldown ends is usable at once but looks it a frame on.
TEST_F(CardTest, AffordableAndCooledInTheSameFrameLooksUsableOneFrameLater) {
  Load({"card_sprout"}, 60);
  Card* card = barCards[0];
  card->Select();  // sun 10: short and cooling
  Step();
  EXPECT_EQ(card->state, Card::CD | Card::NO_SUN);
  card->cdTime = static_cast<float>(kDt / 2);  // runs out in the next frame
  Model().sun = 50;
  Step();
  EXPECT_EQ(card->state, Card::NORMAL);
  EXPECT_EQ(LookName(card), "off");
  Step();
  EXPECT_EQ(LookName(card), "on");
}

TEST_F(CardTest, ZeroCooldownIsOverByTheNextFrame) {
  Load({"card_shell"}, 500);  // cooldown 0
  Card* card = barCards[0];
  card->Select();
  EXPECT_EQ(card->state, Card::CD);
  Step();
  EXPECT_EQ(card->state, Card::NORMAL);
}

TEST_F(CardTest, CooldownLabelShowsOneDecimalOnlyWhileCooling) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 0.25 is exact in binary, so it tests a tie, which must go up to 0.3. 4.96 carries into the
  // whole seconds and still keeps its decimal.
  for (Case c : {Case{7.5f, "7.5s"}, Case{0.25f, "0.3s"}, Case{0.04f, "0.0s"}, Case{4.96f, "5.0s"},
                 Case{12.349f, "12.3s"}, Case{30, "30.0s"}}) {
    EXPECT_EQ(CardShow::FormatCooldown(c.seconds), c.shown) << c.seconds;
  }

  Load({"card_oak"}, 500);  // price 100, cooldown 7.5 s
  Card* card = barCards[0];
  Step();
  EXPECT_EQ(Label(card, "Price"), "100");
  EXPECT_EQ(Label(card, "CD"), "");
  // One above the card's own sprite, so that the texts are drawn over it.
  int order = card->GetComponent<SpriteRenderer>()->sortingOrder + 1;
  for (const char* child : {"Price", "CD"}) {
    EXPECT_EQ(card->transform().Find(child)->GetComponent<TextRenderer>()->sortingOrder, order);
  }
  card->Select();
  Step();  // 7.5 - 1/64 left
  EXPECT_EQ(Label(card, "CD"), "7.5s");
  // 7.484 less 2.5 leaves 4.984, shown as 5.0; the next 5.1 s take it past zero and the label
  // empties.
  Run(2.5);
  EXPECT_EQ(Label(card, "CD"), "5.0s");
  Run(5.1);
  EXPECT_EQ(Label(card, "CD"), "");
}

TEST_F(CardTest, DescriptionBoxShowsBesideTheCardWhileThePointerIsOverIt) {
  Load({"card_sprout"}, 500);
  Card* card = barCards[0];
  auto boxes = [] { return GuiLayer::Get()->boxes(); };
  Step();
  EXPECT_TRUE(boxes().empty());
  Move(CardPos(0));
  Step();
  ASSERT_EQ(boxes().size(), 1u);
  const GuiBox& box = boxes()[0];
  EXPECT_EQ(box.text, "<color=white>芽</color>");
  Vec3 s = Screen(card->transform().position());
  EXPECT_FLOAT_EQ(box.rect.x, s.x + 50);
  // GUI rects count y down from the top of the 720 pixel screen while the screen point counts it
  // up, hence the flip; the further 20 puts the box's top edge above the card's position.
  EXPECT_FLOAT_EQ(box.rect.y, 720 - s.y - 20);
  EXPECT_FLOAT_EQ(box.rect.width, 200);
  EXPECT_FLOAT_EQ(box.rect.height, 90);
  EXPECT_EQ(box.style.fontSize, 18);
  EXPECT_EQ(box.style.fontStyle, FontStyle::Bold);
  Move({1, 0, 0});
  Step();
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace game
