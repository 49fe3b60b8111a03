// A frame pass for components that set themselves from what the animators did this frame: in
// the draw phase, before any backend draws, it runs Apply() on every active member. A member
// joins on Awake and leaves on OnDestroy; the member's own file registers the pass with the
// engine, whose module order decides which pass runs first.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace game {

template <class T>
class DrawPass : public lg::EngineModule {
 public:
  static std::unique_ptr<lg::EngineModule> Make(lg::Engine&) {
    return std::make_unique<DrawPass>();
  }
  static void Join(T* member) {
    if (DrawPass* pass = Get()) pass->members_.push_back(member);
  }
  static void Leave(T* member) {
    if (DrawPass* pass = Get()) {
      auto& list = pass->members_;
      if (auto it = std::find(list.begin(), list.end(), member); it != list.end()) *it = nullptr;
    }
  }

  void OnPhase(lg::Phase phase) override {
    if (phase != lg::Phase::Draw) return;
    std::erase(members_, nullptr);
    for (T* member : members_) {
      if (member->isActiveAndEnabled()) member->Apply();
    }
  }

 private:
  static DrawPass* Get() {
    lg::Engine* e = lg::Engine::CurrentOrNull();
    return e ? e->GetModule<DrawPass>() : nullptr;
  }

  std::vector<T*> members_;
};

}  // namespace game
