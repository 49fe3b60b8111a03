// The stage's 1×/2× button: at 2× the runner takes two fixed steps per displayed frame, so the
// game plays exactly as at 1×, only faster. The choice lasts for the run; outside a stage the
// game runs at 1×. The label child "Text" shows the speed.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class SpeedButton : public Component {
  LG_COMPONENT(SpeedButton)
 public:
  static void Describe(TypeBuilder& t);
  static inline bool fast = false;  // 2× chosen in this run

  Ref<Text> label;

  void Start() override { Apply(); }
  void OnDestroy() override;
  void OnClick();

 private:
  void Apply();
};

// The back key (Escape on the desktop): closes the topmost open panel of `panels`, or else
// puts back a card or the shovel in hand (the handlers beside it on its object), or else runs
// `onBack` (in a stage: opens the in-stage menu; elsewhere: one screen back).
class BackKey : public Component {
  LG_COMPONENT(BackKey)
 public:
  static void Describe(TypeBuilder& t);
  std::vector<Ref<GameObject>> panels;  // later ones lie over earlier ones
  HandlerList onBack;

  void Update() override;
};

}  // namespace game
