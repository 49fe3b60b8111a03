// A test component that counts the "AfterGrow" messages its object receives. Each test program
// that uses it registers it once with LG_REGISTER_COMPONENT(AfterGrowProbe).
#pragma once

#include "platform/core/engine.h"
#include "platform/loading/reflect.h"

namespace game {
using namespace lg;

class AfterGrowProbe : public Component {
  LG_COMPONENT(AfterGrowProbe)
 public:
  static void Describe(TypeBuilder& t) { t.method("AfterGrow", &AfterGrowProbe::AfterGrow); }
  void AfterGrow() { ++count; }
  int count = 0;
};

}  // namespace game
