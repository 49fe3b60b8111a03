// The loading screen: the logo fades in and out, the title slides down, "MainScene" loads in
// the background (held back at 0.9) while the grass bar fills at most 0.01 a frame, then the
// start button opens it. LoadBar draws the bar: the grass material's "_Progress" and the
// rolling cap that travels, turns and shrinks along it.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class LoadBar : public Component {
  LG_COMPONENT(LoadBar)
 public:
  static void Describe(TypeBuilder& t);
  static constexpr float endRotationZ = -360;  // degrees at full progress
  static constexpr float endScale = 0.5f;
  static constexpr float leftX = -1.5f;  // cap position at 0, local to its parent
  static constexpr float rightX = 1.4f;  // … and at 1
  static constexpr float leftY = 0.5f;
  static constexpr float rightY = 0.3f;

  Ref<GameObject> rollCap;
  Ref<GameObject> grass;
  Material* grassMaterial = nullptr;  // the grass renderer's own instance

  void Awake() override;
  void SetProgress(float ratio);
};

class LoadScene : public Component {
  LG_COMPONENT(LoadScene)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* bgmMusic = nullptr;
  Ref<GameObject> logo;
  Ref<GameObject> loadingLayer;  // title, bar and button; inactive until the logo is done
  Ref<GameObject> title;
  Ref<GameObject> loadBar;
  Ref<Button> button;
  Ref<Text> text;
  LoadBar* loadBarScript = nullptr;
  AsyncOperation* async = nullptr;

  void Awake() override;
  void Start() override;
  void OnStartGame();

 private:
  Sequence Workflow();
  Sequence Loading();
};

}  // namespace game
