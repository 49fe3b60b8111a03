/*
 * Answers pointer questions from the current input and the main camera, keeping nothing between
 * calls.
 */
#include "core/utility.h"

#include "platform/drawing/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/physics.h"

namespace game {

Vec3 Utility::GetMouseWorldPos() {
  Camera* cam = Camera::main();
  if (!cam) return {};
  Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  p.z = 0;
  return p;
}

bool Utility::WorldPressDown(int button) {
  if (!Input::GetMouseButtonDown(button)) return false;
  // The UI is asked about the primary button alone; other buttons count wherever they go down.
  if (button != 0) return true;
  auto* pointer = Engine::Current().GetModule<PointerEvents>();
  return !(pointer && pointer->uiTookPress());
}

}  // namespace game
