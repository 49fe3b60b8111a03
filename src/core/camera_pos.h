// Places the stage camera when it is created: on screens wide enough to show past x = -4.45
// it moves right until its left edge is exactly there; narrower screens keep it at x = 1.1.
// Sits on the camera's own object.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

namespace game {
using namespace lg;

class CameraPos : public Component {
  LG_COMPONENT(CameraPos)
 public:
  static void Describe(TypeBuilder& t);
  static constexpr float LEFT_LIMIT = -4.45f;
  static constexpr float HOME_X = 1.1f;

  void Awake() override { SetPos(); }
  void SetPos();
};

}  // namespace game
