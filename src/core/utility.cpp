#include "core/utility.h"

#include "platform/camera.h"
#include "platform/input.h"

namespace game {

Vec3 Utility::GetMouseWorldPos() {
  Camera* cam = Camera::main();
  if (!cam) return {};
  Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  p.z = 0;
  return p;
}

}  // namespace game
