#include "core/sun.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/game_pause.h"
#include "effects/tweens.h"
#include "platform/drawing/render.h"
#include "platform/ui/physics.h"

namespace game {

namespace {
constexpr int kFlightOrder = 13500;  // over the HUD band's shelf, under the counter it flies into
}  // namespace

LG_REGISTER_COMPONENT(Sun);
LG_REGISTER_COMPONENT(SunLabel);

void Sun::Describe(TypeBuilder& t) {
  t.field("sound", &Sun::sound);
  t.field("disappearPos", &Sun::disappearPos);
  t.field("value", &Sun::value);
  t.field("actionTime", &Sun::actionTime);
  t.field("disappearTime", &Sun::disappearTime);
  t.field("speed", &Sun::speed);
  t.field("scaleSpeed", &Sun::scaleSpeed);
}

void Sun::Awake() {
  model = &GameModel::GetInstance();
  scaleSpeed = actionTime > 0 ? Vec3{0.9f, 0.9f, 0.9f} / actionTime : Vec3{};
  if (auto* fade = GetComponent<FadeOut>()) fade->SetEnabled(true);
  Destroy(&gameObject(), disappearTime);
  SetEnabled(false);
}

void Sun::OnMouseDown() {
  // A drop counts once: a second press during its flight must not pay again. A paused game
  // keeps its sun where it is.
  if (collected_ || !GamePause::PlayInputAllowed()) return;
  collected_ = true;
  model->sun += value;
  if (auto* fall = GetComponent<MoveBy>()) fall->SetEnabled(false);
  // A plant's sun pressed mid-jump: the jump would pull it back off its flight.
  if (auto* jump = GetComponent<JumpBy>()) jump->SetEnabled(false);
  SetEnabled(true);
  // It flies over the HUD's shelf, and lets the presses of its flight through to what lies
  // under it.
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->sortingOrder = kFlightOrder;
  if (auto* collider = GetComponent<Collider2D>()) collider->SetEnabled(false);
  speed = actionTime > 0 ? (disappearPos - transform().position()) / actionTime : Vec3{};
  if (sound) AudioManager::GetInstance().PlaySound(sound, false);
  Destroy(&gameObject(), actionTime);
}

void Sun::Update() {
  float dt = Time::deltaTime();
  transform().Translate(speed * dt, true);
  transform().localScale -= scaleSpeed * dt;
}

void SunLabel::Describe(TypeBuilder& t) { t.field("text", &SunLabel::text); }

void SunLabel::Awake() {
  model = &GameModel::GetInstance();
  text = transform().Find("Text");
  auto* own = GetComponent<SpriteRenderer>();
  GameObject* t = text.get();
  if (auto* mesh = t ? t->GetComponent<TextRenderer>() : nullptr) {
    mesh->sortingOrder = (own ? own->sortingOrder : 0) + 1;
  }
}

void SunLabel::Update() {
  // Rewrite the text only when the number changed: no string work on ordinary frames.
  if (hasShown_ && shown_ == model->sun) return;
  GameObject* t = text.get();
  auto* mesh = t ? t->GetComponent<TextRenderer>() : nullptr;
  if (!mesh) return;
  shown_ = model->sun;
  hasShown_ = true;
  mesh->text = std::to_string(shown_);
}

}  // namespace game
