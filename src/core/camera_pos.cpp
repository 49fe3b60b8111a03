/*
 * Moves the camera sideways by the distance its view reaches past the left limit, at start and
 * after each screen change.
 */
#include "core/camera_pos.h"

#include "platform/drawing/screen.h"

namespace game {

LG_REGISTER_COMPONENT(CameraPos);

void CameraPos::Describe(TypeBuilder& t) { t.method("SetPos", &CameraPos::SetPos); }

void CameraPos::Awake() {
  scenePos_ = transform().position();
  screenSeen_ = Screen::changes();
  SetPos();
}

void CameraPos::Update() {
  if (Screen::changes() == screenSeen_) return;
  screenSeen_ = Screen::changes();
  // SetPos measures the edge from where the camera stands now, so an earlier shift must be taken
  // back first.
  transform().SetPosition(scenePos_);
  SetPos();
}

void CameraPos::SetPos() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  float a = cam->ViewportToWorldPoint({0, 0, 0}).x;
  // With the scene's x at 1.1 and the left edge at -5.45, x becomes -4.45 + 5.45 + 1.1 = 2.1.
  float x = a < LEFT_LIMIT ? LEFT_LIMIT - a + HOME_X : HOME_X;
  transform().SetPosition({x, scenePos_.y, -1});
}

}  // namespace game
