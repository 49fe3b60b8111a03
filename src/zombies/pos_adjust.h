// An animation-state hook that puts the animated object at `offset` from its parent when the
// state begins: states whose pictures sit differently, or that follow a state that moved the
// picture (a vault's arc), start from a known place.
#pragma once

#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class PosAdjust : public StateHook {
  LG_COMPONENT(PosAdjust)
 public:
  static void Describe(TypeBuilder& t);

  Vec3 offset;  // local position on entering the state

  void OnStateEnter(Animator& animator) override;
};

}  // namespace game
