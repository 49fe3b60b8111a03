// Centres its object on the main camera on its first frame (x and y of the camera, z 0), so
// screen-fixed decorations line up with a camera that CameraPos placed when it was created;
// follows again when the screen is resized, since CameraPos then places the camera again.
// Does nothing when there is no camera. No fields.
#pragma once

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class FollowWithCamera : public Component {
  LG_COMPONENT(FollowWithCamera)
 public:
  static void Describe(TypeBuilder&) {}

  void Start() override;
  void Update() override;

 private:
  void Follow();
  int screenSeen_ = 0;
  int followsLeft_ = 0;
};

}  // namespace game
