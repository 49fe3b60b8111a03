/*
 * Drives the fill, the head and the wave flags from progress values clamped to 0 to 1. The head
 * and the flags both get their x from LocalX, so a flag marks the spot the head will reach. Awake
 * looks up the children; one that is not found is skipped later.
 */
#include "core/progress_bar.h"

#include <algorithm>

namespace game {

LG_REGISTER_COMPONENT(ProgressBar);

void ProgressBar::Describe(TypeBuilder& t) {
  t.field("flagPrefab", &ProgressBar::flagPrefab);
  t.method("SetProgress", &ProgressBar::SetProgress);
}

void ProgressBar::Awake() {
  if (GameObject* f = transform().Find("full")) full = f->GetComponent<SpriteRenderer>();
  head = transform().Find("head");
}

Material* ProgressBar::fullMaterial() const {
  SpriteRenderer* r = full.get();
  return r ? &r->material : nullptr;
}

void ProgressBar::InitWithFlag(const std::vector<float>& percentage) {
  if (!flagPrefab) return;
  for (float p : percentage) {
    GameObject* flag = Instantiate(flagPrefab, transform().position(), {}, &gameObject());
    // A wave at 0.5 puts its flag at 0.69 - 1.38 * 0.5 = 0, the middle of the bar.
    flag->transform().localPosition = {LocalX(std::clamp(p, 0.0f, 1.0f)), 0.06f, 0};
  }
}

void ProgressBar::SetProgress(float ratio) {
  static const int kProgress = Material::PropertyToID("_Progress");
  float t = std::clamp(ratio, 0.0f, 1.0f);
  if (Material* m = fullMaterial()) m->SetFloat(kProgress, t);
  if (GameObject* h = head.get()) h->transform().localPosition = {LocalX(t), 0.03f, 0};
}

}  // namespace game
