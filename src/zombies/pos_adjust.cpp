/*
 * Writes `offset` once per state entry, so later movement within the state stands.
 */
#include "zombies/pos_adjust.h"

namespace game {

LG_REGISTER_COMPONENT(PosAdjust);

void PosAdjust::Describe(TypeBuilder& t) { t.field("offset", &PosAdjust::offset); }

void PosAdjust::OnStateEnter(Animator& animator) { animator.transform().localPosition = offset; }

}  // namespace game
