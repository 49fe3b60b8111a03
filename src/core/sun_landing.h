// Where a sun thrown out by a plant may land: somewhere a finger can tap it. Not under the
// stage's HUD (the sun counter "SunLabel", the shovel slot "ShovelBg", the cards of "Cards",
// the stage's buttons) and not off the screen's edges: a square around its middle must show
// whole. Asked once per thrown sun, never per frame.
#pragma once

#include "platform/core/math.h"

namespace game {
using namespace lg;

class SunLanding {
 public:
  static constexpr float MARGIN = 0.3f;  // half the side of the middle square, world units
  static constexpr float STEP = 0.1f;    // the other spots tried lie on this grid

  // True when a sun lying at `p` can be tapped. Without a camera every spot can.
  static bool Tappable(Vec3 p);
  // The offset from `from` to land at: `offset` itself when that spot can be tapped, else the
  // nearest tappable one within `reach` on each axis, else, walking from the plant towards
  // the middle of the screen, the first tappable spot; `offset` when there is none.
  static Vec3 Offset(Vec3 from, Vec3 offset, float reach);
};

}  // namespace game
