// The pointer (touch or mouse) as a point on the lawn.
#pragma once

#include "platform/core/math.h"

namespace game {
using namespace lg;

class Utility {
 public:
  // The pointer's screen position through the main camera, with z = 0; the origin when the
  // scene has no camera.
  static Vec3 GetMouseWorldPos();
  // The pointer button (0 primary, 1 secondary) went down this frame over the world: a
  // primary press that a UI control took (a menu button over the lawn) does not count.
  static bool WorldPressDown(int button);
};

}  // namespace game
