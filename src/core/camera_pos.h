// Places the stage camera when it is created: on screens wide enough to show past x = -4.45
// it moves right until its left edge is exactly there; narrower screens keep it at x = 1.1.
// Its height is the scene's (stages lift the camera so the HUD band clears the top row). A
// resized screen places it again, from where the scene put it. Sits on the camera's own object.
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"

namespace game {
using namespace lg;

class CameraPos : public Component {
  LG_COMPONENT(CameraPos)
 public:
  static void Describe(TypeBuilder& t);
  static constexpr float LEFT_LIMIT = -4.45f;
  static constexpr float HOME_X = 1.1f;

  void Awake() override;
  void Update() override;
  void SetPos();

 private:
  Vec3 scenePos_;       // where the scene placed the camera: SetPos measures from there
  int screenSeen_ = 0;  // Screen::changes() at the last placement
};

}  // namespace game
