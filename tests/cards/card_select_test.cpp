/*
 * Plays through the choice of cards before a stage: a dialog described in JSON is loaded beside a
 * stage controller, offered cards are tapped with injected pointer events, and the buttons are
 * clicked directly. A pick puts a separate card object into the bar, and confirming removes the
 * dialog and enables the bar's cards and the handlers, after which planting works. SetUp steps the
 * engine until the dialog is shown and laid out, which taps depend on. The helpers that look up
 * the dialog can be used until a confirmed choice destroys it.
 */
#include "cards/card_select.h"
#include "card_scene.h"
#include "core/game_controller.h"
#include "platform/ui/ui.h"

namespace game {
namespace {

using testing::CardScene;

const char* const kOffer[] = {"card_a", "card_b", "card_c", "card_d", "card_e", "card_f"};

// The dialog offers six cards, at most three to pick, before a stage run by a real controller.
class CardSelectTest : public CardScene {
 protected:
  // Read by SetUp when it fills in the dialog, so a derived fixture has to change it before
  // calling this SetUp.
  Json offer = kOffer;

  void SetUp() override {
    CardScene::SetUp();
    int price = 25;
    // The price is raised before it is passed on: card_a costs 50, card_b 75, card_c 100, and so
    // on up to 175 for card_f. The test that confirms a choice relies on card_c's 100.
    for (const char* name : kOffer) CardTemplate(name, "sprout", price += 25, 2);
    Json dialog = Json::parse(R"([{"name": "CardDialog", "position": [1.1, 0, 0],
      "components": [{"type": "SpriteRenderer", "sprite": "on", "sortingOrder": 20000},
        {"type": "CardSelect", "maxCardNumber": 3, "StartButton": "CardDialog/Buttons/btn_start", "pickSound": "tick"}],
      "children": [
        {"name": "Text", "components": [{"type": "TextRenderer", "text": "选择："}]},
        {"name": "CardContainer", "position": [-1.65, 0.8, 0]},
        {"name": "Buttons", "components": [{"type": "Canvas"}], "children": [
          {"name": "btn_start", "components": [{"type": "RectTransform",
            "anchoredPosition": [-100, -300]}, {"type": "Image"}, {"type": "Button",
            "onClick": [{"object": "CardDialog", "component": "CardSelect",
                         "method": "SubmitButton"}]}]},
          {"name": "btn_reset", "components": [{"type": "RectTransform",
            "anchoredPosition": [100, -300]}, {"type": "Button",
            "onClick": [{"object": "CardDialog", "component": "CardSelect",
                         "method": "Reset"}]}]}]}]}])");
    // Index 1 is the CardSelect in the JSON above; a component inserted before it would shift the
    // index.
    dialog[0]["components"][1]["cards"] = offer;
    Json controller = {{"type", "GameController"},
                       {"cardDialog", "CardDialog"},
                       {"inDay", false},
                       {"initSun", 300},
                       {"WayFrom", 0},
                       {"WayTo", 5},
                       {"readyTime", 1},
                       {"playTime", 10}};
    // The bar starts empty and the sun is given as 0, so the 300 that a later test spends from
    // comes from the controller's initSun.
    Load({}, 0, dialog, controller);
    Step(4);  // shown two frames after the start, laid out in the frame after
  }

  CardSelect& Select() { return *GameObject::Find("CardDialog")->GetComponent<CardSelect>(); }
  // A picked card keeps its place in the container, so the index matches kOffer throughout.
  GameObject* Offered(size_t i) {
    return GameObject::Find("CardContainer")->transform().GetChild(static_cast<int>(i));
  }
  // The bar, top to bottom, by template name, checking each card's place.
  std::vector<std::string> Bar() {
    std::vector<std::string> names;
    GameObject* bar = GameObject::Find("Cards");
    // The list gives the order, while parent and height are checked on the way: the second card
    // must sit at -0.6, so a gap left by an un-picked card fails here.
    for (const Ref<GameObject>& r : Select().barCardList) {
      GameObject* card = r.get();
      EXPECT_EQ(card->transform().parent(), bar);
      EXPECT_NEAR(card->transform().localPosition.y, -0.6f * static_cast<float>(names.size()),
                  1e-5);
      names.push_back(card->name);
    }
    return names;
  }
  // Goes to the button without the pointer, so a button that is not interactable has to refuse the
  // click by itself.
  void Click(const char* button) {
    GameObject::Find("CardDialog")->transform().Find(button)->GetComponent<Button>()->Click();
  }
};

TEST_F(CardSelectTest, LaysTheOfferOutFourToARowAndShowsTheLimitInYellow) {
  ASSERT_TRUE(GameObject::Find("CardDialog")->activeInHierarchy());
  // Columns are 1.1 apart and rows 0.6: the fifth card (i = 4) is back at x 0, one row down.
  const float xs[] = {0, 1.1f, 2.2f, 3.3f, 0, 1.1f};
  for (size_t i = 0; i < 6; ++i) {
    GameObject* card = Offered(i);
    EXPECT_EQ(card->name, kOffer[i]);
    EXPECT_NEAR(card->transform().localPosition.x, xs[i], 1e-5) << i;
    EXPECT_NEAR(card->transform().localPosition.y, i < 4 ? 0 : -0.6f, 1e-5) << i;
    // The template is tagged Card; the changed tag and the disabled Card component set an offered
    // card apart from one in play.
    EXPECT_EQ(card->tag, "SelectingCard");
    EXPECT_FALSE(card->GetComponent<Card>()->enabled());
  }
  auto* prompt =
      GameObject::Find("CardDialog")->transform().Find("Text")->GetComponent<TextRenderer>();
  EXPECT_EQ(prompt->text, "选择：<color=yellow>3</color>");
  // One above the dialog's own sprite at 20000, so the text is drawn over it.
  EXPECT_EQ(prompt->sortingOrder, 20001);
  EXPECT_FALSE(Planter().enabled()) << "no planting while choosing";
}

TEST_F(CardSelectTest, PicksAndUnpicksRebuildTheBarInPickOrderUpToTheLimit) {
  struct Press {
    size_t card;
    std::vector<std::string> bar;
  };
  const Press presses[] = {
      {0, {"card_a"}},
      {4, {"card_a", "card_e"}},
      {2, {"card_a", "card_e", "card_c"}},
      {5, {"card_a", "card_e", "card_c"}},  // a fourth is refused
      {4, {"card_a", "card_c"}},            // un-picked: the gap closes
      {5, {"card_a", "card_c", "card_f"}},
      {0, {"card_c", "card_f"}},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE("press on " + std::string(kOffer[p.card]));
    Tap(Offered(p.card)->transform().position());
    EXPECT_EQ(Bar(), p.bar);
    for (size_t i = 0; i < 6; ++i) {
      // The offered card's look follows the bar: while picked it shows its disabled sprite, and
      // un-picking brings the enabled one back.
      bool picked = std::find(p.bar.begin(), p.bar.end(), kOffer[i]) != p.bar.end();
      EXPECT_EQ(LookName(Offered(i)->GetComponent<Card>()), picked ? "off" : "on") << i;
    }
  }
  EXPECT_EQ(Played("tick"), 6) << "every pick and un-pick, not the refused one";
  for (const Ref<GameObject>& r : Select().barCardList) {
    EXPECT_EQ(r->tag, "Card");
    Card* card = r->GetComponent<Card>();
    EXPECT_FALSE(card->enabled()) << "inert until the choice is confirmed";
    EXPECT_EQ(card->state, Card::NORMAL);
    EXPECT_EQ(LookName(card), "on");
  }
}

TEST_F(CardSelectTest, ResetDropsEveryPick) {
  for (size_t i : {1u, 3u}) Tap(Offered(i)->transform().position());
  ASSERT_EQ(Bar().size(), 2u);
  Click("Buttons/btn_reset");
  // The children of the bar are counted after a frame has run, which gives the dropped cards time
  // to be destroyed.
  Step();
  EXPECT_TRUE(Bar().empty());
  EXPECT_TRUE(Select().selectedCards.empty());
  EXPECT_TRUE(GameObject::Find("Cards")->transform().children().empty());
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(LookName(Offered(i)->GetComponent<Card>()), "on");
  // A pick after the reset has to start again at the top of the bar, since Bar checks the height
  // too.
  Tap(Offered(5)->transform().position());
  EXPECT_EQ(Bar(), (std::vector<std::string>{"card_f"}));
}

TEST_F(CardSelectTest, ConfirmingBringsTheBarToLifeAndStartsTheStage) {
  for (size_t i : {2u, 0u}) Tap(Offered(i)->transform().position());
  // Copied before confirming, because the CardSelect that holds the list goes with the dialog,
  // while the cards stay under the bar.
  std::vector<Ref<GameObject>> bar = Select().barCardList;
  Ref<GameObject> dialog = GameObject::Find("CardDialog");
  Click("Buttons/btn_start");
  Step();
  EXPECT_FALSE(dialog) << "the dialog is gone";
  EXPECT_TRUE(Planter().enabled());
  EXPECT_TRUE(Digger().enabled());
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_TRUE(bar[0]->GetComponent<Card>()->enabled());
  EXPECT_EQ(bar[0]->name, "card_c");

  // The bar's top card (price 100) plants.
  Tap(bar[0]->transform().position());
  Tap(Cell(2, 6));
  EXPECT_EQ(Model().sun, 300 - 100);
  EXPECT_TRUE(Model().map[2][6]);
  EXPECT_TRUE(bar[0]->GetComponent<Card>()->Has(Card::CD));
}

// A stage started with nothing to plant is lost for sure: the start button waits, looking
// inactive, until a card is picked.
TEST_F(CardSelectTest, TheStartButtonWaitsForAPick) {
  auto* start = GameObject::Find("btn_start")->GetComponent<Button>();
  // Dim means drawn with less alpha than the image's own colour, so the draw list is searched for
  // the button's item. A button that is not drawn counts as a failure, not merely as not dim.
  auto startLooksDim = [&] {
    for (const UiDrawItem& item : UiWorld::Get()->DrawList()) {
      if (item.image && &item.image->gameObject() == &start->gameObject()) {
        return item.color.a < item.image->color.a;
      }
    }
    ADD_FAILURE() << "the start button is not drawn";
    return false;
  };
  EXPECT_FALSE(start->interactable);
  EXPECT_TRUE(startLooksDim());
  Click("Buttons/btn_start");
  Select().SubmitButton();  // bound elsewhere, it refuses as well
  Step();
  EXPECT_TRUE(GameObject::Find("CardDialog")) << "still choosing";
  EXPECT_FALSE(Planter().enabled());

  Tap(Offered(1)->transform().position());
  EXPECT_TRUE(start->interactable);
  EXPECT_FALSE(startLooksDim());
  Tap(Offered(1)->transform().position());  // un-picked: nothing chosen again
  EXPECT_FALSE(start->interactable);
  Tap(Offered(3)->transform().position());
  Click("Buttons/btn_reset");
  EXPECT_FALSE(start->interactable) << "reset drops every pick";

  Tap(Offered(3)->transform().position());
  Click("Buttons/btn_start");
  Step();
  EXPECT_FALSE(GameObject::Find("CardDialog"));
  EXPECT_TRUE(Planter().enabled());
}

class CardSelectNoOfferTest : public CardSelectTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which writes the offer into the scene file; set afterwards,
    // it would change nothing.
    offer = Json::array();
    CardSelectTest::SetUp();
  }
};

TEST_F(CardSelectNoOfferTest, AStageThatOffersNoCardsStartsWithAnEmptyBar) {
  // With nothing on offer no pick can come, so here the button must not wait for one.
  EXPECT_TRUE(GameObject::Find("btn_start")->GetComponent<Button>()->interactable);
  Click("Buttons/btn_start");
  Step();
  EXPECT_TRUE(GameObject::Find("Cards")->transform().children().empty());
  EXPECT_TRUE(Planter().enabled());
}

}  // namespace
}  // namespace game
