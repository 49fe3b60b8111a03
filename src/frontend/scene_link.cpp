/*
 * Registers the component and publishes its two handlers by name.
 */
#include "frontend/scene_link.h"

namespace game {

LG_REGISTER_COMPONENT(SceneLink);

void SceneLink::Describe(TypeBuilder& t) {
  t.method("Load", &SceneLink::Load);
  t.method("Reload", &SceneLink::Reload);
}

}  // namespace game
