// Touch through the SDL input path: a tap on a card and a tap on a cell plant, once each, with
// SDL's mouse copies of the taps ignored and a second finger left alone.
#include <SDL.h>

#include "cards/card_scene.h"
#include "platform/sdl/sdl_input.h"

namespace game {

LG_REGISTER_COMPONENT(AfterGrowProbe);

namespace {

class TouchPlanting : public testing::CardScene {
 protected:
  // A finger event at a world point, as SDL reports it (normalised, y down).
  SDL_Event Finger(Uint32 type, Vec3 world, SDL_FingerID finger = 1) {
    Vec3 s = Screen(world);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = s.x / 1280.0f;
    e.tfinger.y = (720.0f - s.y) / 720.0f;
    return e;
  }
  // SDL's own mouse copy of a touch.
  SDL_Event MouseCopy(Uint32 type, Vec3 world) {
    Vec3 s = Screen(world);
    SDL_Event e{};
    e.type = type;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(s.x);
    e.button.y = static_cast<Sint32>(720 - s.y);
    return e;
  }
  // A tap with its mouse copies, delivered in the next frame, which is run.
  void Tap(Vec3 world) {
    for (const SDL_Event& e : {Finger(SDL_FINGERDOWN, world), MouseCopy(SDL_MOUSEBUTTONDOWN, world),
                               Finger(SDL_FINGERUP, world), MouseCopy(SDL_MOUSEBUTTONUP, world)}) {
      device.Translate(e, nullptr);
    }
    Step();
  }
  sdl::SdlInputDevice device;
};

TEST_F(TouchPlanting, ATapOnACardThenATapOnACellPlantsOnce) {
  Load({"card_sprout"}, 100);
  engine.GetModule<Input>()->SetDevice(&device);
  Step();
  Tap(CardPos(0));
  ASSERT_EQ(barCards[0]->state, Card::SELECTED);
  EXPECT_EQ(Played("lift"), 1) << "one press per tap";
  Tap(Cell(3, 4));
  EXPECT_TRUE(Model().map[3][4]);
  EXPECT_EQ(Model().sun, 50);
  EXPECT_EQ(Played("grow"), 1);
  EXPECT_FALSE(Planter().selectedPlant);

  // A second finger while the first is down neither moves the pointer nor presses.
  device.Translate(Finger(SDL_FINGERDOWN, Cell(0, 0)), nullptr);
  Step();
  const Vec3 held = Input::mousePosition();
  device.Translate(Finger(SDL_FINGERDOWN, Cell(1, 1), 2), nullptr);
  device.Translate(Finger(SDL_FINGERUP, Cell(1, 1), 2), nullptr);
  Step();
  EXPECT_EQ(Input::mousePosition().x, held.x);
  EXPECT_EQ(Input::mousePosition().y, held.y);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace game
