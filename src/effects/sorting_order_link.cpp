#include "effects/sorting_order_link.h"

#include <algorithm>
#include <vector>

namespace game {

LG_REGISTER_COMPONENT(SortingOrderLink);

namespace {

// The links of the running engine, applied in the draw phase before any backend draws.
class SortingOrderLinks : public EngineModule {
 public:
  static SortingOrderLinks* Get() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetModule<SortingOrderLinks>() : nullptr;
  }

  void OnPhase(Phase phase) override {
    if (phase != Phase::Draw) return;
    std::erase(links, nullptr);
    for (SortingOrderLink* l : links) {
      if (l->isActiveAndEnabled()) l->Apply();
    }
  }

  std::vector<SortingOrderLink*> links;
};

const ModuleRegistrar kRegistrar(85, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<SortingOrderLinks>();
});

}  // namespace

void SortingOrderLink::Describe(TypeBuilder& t) {
  t.field("source", &SortingOrderLink::source);
  t.field("offset", &SortingOrderLink::offset);
  t.field("followColor", &SortingOrderLink::followColor);
}

void SortingOrderLink::Awake() {
  own = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = own.get()) base = r->color;
  if (!source) {
    if (GameObject* p = transform().parent()) source = p->GetComponent<SpriteRenderer>();
  }
  if (auto* system = SortingOrderLinks::Get()) system->links.push_back(this);
  Apply();
}

void SortingOrderLink::OnDestroy() {
  if (auto* system = SortingOrderLinks::Get()) {
    auto& list = system->links;
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) *it = nullptr;
  }
}

void SortingOrderLink::Apply() {
  SpriteRenderer* r = own.get();
  SpriteRenderer* s = source.get();
  if (!r || !s) return;
  r->sortingOrder = s->sortingOrder + offset;
  if (followColor) {
    const Color& c = s->color;
    r->color = {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
  }
}

}  // namespace game
