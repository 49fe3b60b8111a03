/*
 * Turns raw pointer input into lawn positions and presses, asking the engine anew on each call.
 */
#include "core/utility.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"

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
  // Only the primary button is checked against the UI.
  if (button != 0) return true;
  auto* pointer = Engine::Current().GetModule<PointerEvents>();
  // Without a PointerEvents module the press counts.
  return !(pointer && pointer->uiTookPress());
}

}  // namespace game
