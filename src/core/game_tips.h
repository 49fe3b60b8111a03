// The big centre labels of a stage (start countdown, approaching wave, final wave, lost), all
// shown on this object's one SpriteRenderer. Every sequence shows the renderer at its start and
// hides it at its end; a sequence that ends after a newer label came up leaves that label alone,
// so the final-wave label that follows an approaching label in the same frame stays up, and so
// does the lost label.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class GameTips : public Component {
  LG_COMPONENT(GameTips)
 public:
  static void Describe(TypeBuilder& t);

  std::vector<const Sprite*> startLabels = std::vector<const Sprite*>(3);  // shown in turn
  const Sprite* approachingLabel = nullptr;
  const Sprite* finalLabel = nullptr;
  const Sprite* lostLabel = nullptr;
  Ref<SpriteRenderer> renderer;  // this object's; hidden when created

  void Awake() override;
  void OnDestroy() override;

  // Every GameTips made and not yet destroyed, in any engine (a reference from another engine
  // resolves to none): what watches the labels (the scripted player) need not look through
  // every object of the scene.
  static const std::vector<Ref<GameTips>>& All() { return all_; }

  Sequence DoShowStart();  // 0.6 s per label, the last one 0.6 s longer
  Sequence DoShowLabel(const Sprite* label, float time);
  void ShowStartTip();
  void ShowApproachingTip();
  void ShowFinalTip();
  void ShowLostTip();  // stays until something hides the renderer

 private:
  int Show(const Sprite* label);  // returns the token of this showing
  void Hide(int token);           // hides only if nothing was shown since `token`
  int shown_ = 0;
  static inline std::vector<Ref<GameTips>> all_;
};

}  // namespace game
