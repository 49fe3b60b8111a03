#include "core/follow_with_camera.h"

#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"

namespace game {

LG_REGISTER_COMPONENT(FollowWithCamera);

void FollowWithCamera::Start() {
  screenSeen_ = Screen::changes();
  Follow();
}

void FollowWithCamera::Update() {
  if (Screen::changes() != screenSeen_) {
    screenSeen_ = Screen::changes();
    // The camera is placed again in its own Update of this frame, before or after this one.
    followsLeft_ = 2;
  }
  if (followsLeft_ == 0) return;
  --followsLeft_;
  Follow();
}

void FollowWithCamera::Follow() {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Vec3 p = cam->transform().position();
  transform().SetPosition({p.x, p.y, 0});
}

}  // namespace game
