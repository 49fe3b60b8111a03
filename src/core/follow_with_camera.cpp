#include "core/follow_with_camera.h"

#include "platform/camera.h"

namespace game {

LG_REGISTER_COMPONENT(FollowWithCamera);

void FollowWithCamera::Start() {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Vec3 p = cam->transform().position();
  transform().SetPosition({p.x, p.y, 0});
}

}  // namespace game
