/*
 * Drives the loading screen as one timed sequence, with LoadBar as a passive drawer that is told a
 * ratio. Workflow plays the logo and title steps, starts the background load and then waits on
 * Loading, which feeds the bar until it is full; only after that does the button accept a press.
 * The `async` operation ties the parts together: Workflow sets it, Loading polls its progress and
 * OnStartGame releases it.
 */
#include "frontend/load_scene.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "effects/tweens.h"
#include "platform/drawing/camera.h"

namespace game {

LG_REGISTER_COMPONENT(LoadBar);
LG_REGISTER_COMPONENT(LoadScene);

void LoadBar::Describe(TypeBuilder& t) {
  t.field("rollCap", &LoadBar::rollCap);
  t.field("grass", &LoadBar::grass);
  t.method("SetProgress", &LoadBar::SetProgress);
}

void LoadBar::Awake() {
  if (GameObject* g = grass.get()) {
    if (auto* renderer = g->GetComponent<SpriteRenderer>()) grassMaterial = &renderer->material;
  }
  if (GameObject* cap = rollCap.get()) cap->transform().localPosition = {leftX, leftY, 0};
}

// Everything is interpolated from the clamped ratio, so calls may come in any order. At 0.5 the
// cap sits at x -0.05 and y 0.4, turned by -180 degrees and scaled to 0.75.
void LoadBar::SetProgress(float ratio) {
  float r = std::clamp(ratio, 0.0f, 1.0f);
  static const int progressId = Material::PropertyToID("_Progress");
  if (grassMaterial) grassMaterial->SetFloat(progressId, r);
  GameObject* cap = rollCap.get();
  if (!cap) return;
  Transform& t = cap->transform();
  t.localPosition = {leftX + (rightX - leftX) * r, leftY + (rightY - leftY) * r, 0};
  t.localRotation = Quat::Euler({0, 0, endRotationZ * r});
  float s = 1 + (endScale - 1) * r;
  t.localScale = {s, s, 1};
}

void LoadScene::Describe(TypeBuilder& t) {
  t.field("bgmMusic", &LoadScene::bgmMusic);
  t.field("logo", &LoadScene::logo);
  t.field("loadingLayer", &LoadScene::loadingLayer);
  t.field("title", &LoadScene::title);
  t.field("loadBar", &LoadScene::loadBar);
  t.field("button", &LoadScene::button);
  t.field("text", &LoadScene::text);
  t.method("OnStartGame", &LoadScene::OnStartGame);
}

void LoadScene::Awake() {
  if (GameObject* l = logo.get()) {
    // Transparent from the start, so the logo does not show at full strength before Workflow
    // begins the fade-in.
    if (auto* sprite = l->GetComponent<SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
  }
  if (GameObject* bar = loadBar.get()) loadBarScript = bar->GetComponent<LoadBar>();
  if (Button* b = button.get()) b->interactable = false;
}

void LoadScene::Start() {
  StartSequence(Workflow());
  if (bgmMusic) AudioManager::GetInstance().PlayMusic(bgmMusic, true);
}

Sequence LoadScene::Workflow() {
  if (GameObject* l = logo.get()) {
    auto* in = l->AddComponent<FadeIn>();
    in->time = 1;
    in->Begin();
  }
  // Covers the one-second fade-in and one more second with the logo fully shown.
  co_await WaitSeconds(2);
  if (GameObject* l = logo.get()) {
    auto* out = l->AddComponent<FadeOut>();
    out->time = 1;
    out->Begin();
  }
  co_await WaitSeconds(1);
  if (GameObject* l = logo.get()) l->SetActive(false);
  // A screen taller than 16:9 sees higher: the title starts as far above its top as at 16:9,
  // so it slides in from off screen there too and lands in the same place.
  float raise = 0;
  if (const Camera* cam = Camera::main()) raise = cam->halfHeight() - cam->orthographicSize;
  if (GameObject* t = title.get()) {
    t->transform().SetPosition(t->transform().position() + Vec3{0, raise, 0});
  }
  if (GameObject* layer = loadingLayer.get()) layer->SetActive(true);
  co_await EndOfFrame();
  if (GameObject* t = title.get()) {
    auto* slide = t->AddComponent<MoveBy>();
    // Takes back the raise as well: with halfHeight 6 and orthographicSize 5 the title starts 1
    // higher and slides 3 down instead of 2.
    slide->offset = {0, -2 - raise, 0};
    slide->time = 1;
    slide->Begin();
  }
  co_await WaitSeconds(1);
  async = SceneManager::LoadSceneAsync("MainScene");
  if (async) async->allowSceneActivation = false;
  co_await Loading();
  if (Text* label = text.get()) label->text = "开始游戏";
  if (Button* b = button.get()) b->interactable = true;
}

Sequence LoadScene::Loading() {
  // A held load stops at 0.9, so dividing by 0.9 makes that point count as a full bar; a progress
  // of 0.45 gives a goal of 0.5.
  auto target = [this] { return async ? async->progress / 0.9f : 0.0f; };
  float current = 0;
  float goal = target();
  for (;;) {
    // The goal is read again only once the bar has caught up with it, so a jump in progress is
    // still drawn in steps of 0.01. The last step may pass 1, which SetProgress clamps.
    if (current < goal) {
      current += 0.01f;
      if (loadBarScript) loadBarScript->SetProgress(current);
      co_await EndOfFrame();
    } else if (current > 1) {
      co_return;
    } else {
      co_await NextFrame();
      goal = target();
    }
  }
}

void LoadScene::OnStartGame() {
  if (async) async->allowSceneActivation = true;
}

}  // namespace game
