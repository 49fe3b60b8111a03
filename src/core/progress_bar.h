// The stage's progress bar: a fill (child "full", a fill material driven by "_Progress"), a
// head (child "head") at the current progress and one flag per large wave. Progress runs from
// the right end (0) to the left end (1).
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/render.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class ProgressBar : public Component {
  LG_COMPONENT(ProgressBar)
 public:
  static void Describe(TypeBuilder& t);
  static constexpr float leftX = -0.69f;  // local x at full progress
  static constexpr float rightX = 0.69f;  // local x at no progress

  const Prefab* flagPrefab = nullptr;
  Ref<SpriteRenderer> full;  // its material is the fill material
  Ref<GameObject> head;

  void Awake() override;
  Material* fullMaterial() const;

  void InitWithFlag(const std::vector<float>& percentage);
  void SetProgress(float ratio);

  static float LocalX(float progress) { return rightX + (leftX - rightX) * progress; }
};

}  // namespace game
