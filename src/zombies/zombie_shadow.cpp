#include "zombies/zombie_shadow.h"

#include <algorithm>
#include <vector>

namespace game {

LG_REGISTER_COMPONENT(ZombieShadow);

namespace {

// The shadows of the running engine, placed in the draw phase, after every animator has moved
// its body.
class ZombieShadows : public EngineModule {
 public:
  static ZombieShadows* Get() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetModule<ZombieShadows>() : nullptr;
  }

  void OnPhase(Phase phase) override {
    if (phase != Phase::Draw) return;
    std::erase(shadows, nullptr);
    for (ZombieShadow* s : shadows) {
      if (s->isActiveAndEnabled()) s->Apply();
    }
  }

  std::vector<ZombieShadow*> shadows;
};

const ModuleRegistrar kRegistrar(84, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<ZombieShadows>();
});

}  // namespace

void ZombieShadow::Describe(TypeBuilder& t) {
  t.field("shrink", &ZombieShadow::shrink);
  t.field("minScale", &ZombieShadow::minScale);
}

void ZombieShadow::Awake() {
  if (GameObject* root = transform().parent()) body = root->transform().Find("zombie");
  baseX = transform().localPosition.x;
  baseScale = transform().localScale;
  if (auto* system = ZombieShadows::Get()) system->shadows.push_back(this);
}

void ZombieShadow::OnDestroy() {
  if (auto* system = ZombieShadows::Get()) {
    auto& list = system->shadows;
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) *it = nullptr;
  }
}

void ZombieShadow::Apply() {
  GameObject* b = body.get();
  if (!b) return;
  const Vec3 at = b->transform().localPosition;
  Transform& own = transform();
  own.localPosition.x = baseX + at.x;
  const float k = std::clamp(1 - shrink * std::max(0.0f, at.y), minScale, 1.0f);
  own.localScale = {baseScale.x * k, baseScale.y * k, baseScale.z};
}

}  // namespace game
