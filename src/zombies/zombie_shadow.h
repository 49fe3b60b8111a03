// A zombie's shadow stays on the ground under its body: on the child "shadow", it takes the x of
// its sibling "zombie" (the animated body) relative to the zombie's root, keeps its own y, and
// shrinks while the body is lifted above its standing place, as in the pole-vaulter's arc.
// Applied every frame after the animation step and before drawing, so a vault that moves the
// root and swings the body back in the same frame never shows the shadow away from the body.
#pragma once

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class ZombieShadow : public Component {
  LG_COMPONENT(ZombieShadow)
 public:
  static void Describe(TypeBuilder& t);

  float shrink = 0.5f;    // part of its size lost per world unit the body is lifted
  float minScale = 0.4f;  // never smaller than this part of its size

  // Places and sizes the shadow now; also what the frame pass runs.
  void Apply();

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<GameObject> body;
  float baseX = 0;
  Vec3 baseScale{1, 1, 1};
};

}  // namespace game
