/*
 * Carries the shovel icon with the pointer, dims the plant under it and turns a press into a lift,
 * a dig or a put-back. HandlerForShovel's `shovel` reference is the whole carried state: Lift
 * fills it from the slot's Shovel, PutBack empties it, and the move step does nothing while it is
 * empty. Update moves before it handles presses, so the highlight already matches the pointer when
 * a press is judged. Shovel itself only keeps the icon's resting pose and restores it.
 */
#include "cards/shovel.h"

#include "audio/audio_manager.h"
#include "cards/handler_for_plant.h"
#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "core/game_pause.h"
#include "core/stage_map.h"
#include "core/utility.h"
#include "plants/sprite_display.h"
#include "platform/ui/physics.h"

namespace game {

LG_REGISTER_COMPONENT(Shovel);
LG_REGISTER_COMPONENT(HandlerForShovel);

void Shovel::Describe(TypeBuilder& t) {
  t.field("shovel", &Shovel::shovel);
  t.field("oriPos", &Shovel::oriPos);
  t.method("OnSelect", &Shovel::OnSelect);
  t.method("CancelSelected", &Shovel::CancelSelected);
}

void Shovel::Awake() {
  // The resting pose has to be recorded before the first lift: carrying overwrites the position
  // and OnSelect adds 45 degrees to the rotation, and CancelSelected writes exactly these two
  // values back.
  if (GameObject* icon = shovel.get()) {
    oriPos = icon->transform().position();
    oriRot = icon->transform().rotation();
  }
}

void Shovel::OnSelect() {
  if (GameObject* icon = shovel.get()) icon->transform().Rotate({0, 0, LIFT_ANGLE});
}

void Shovel::CancelSelected() {
  if (GameObject* icon = shovel.get()) {
    icon->transform().SetPosition(oriPos);
    icon->transform().SetRotation(oriRot);
  }
}

void HandlerForShovel::Describe(TypeBuilder& t) {
  t.field("shovelLift", &HandlerForShovel::shovelLift);
  t.field("shovelCancel", &HandlerForShovel::shovelCancel);
  t.field("shovelDig", &HandlerForShovel::shovelDig);
  t.field("shovelBg", &HandlerForShovel::shovelBg);
  t.field("shovel", &HandlerForShovel::shovel);
  t.field("selectedPlant", &HandlerForShovel::selectedPlant);
  t.method("CancelSelectedShovel", &HandlerForShovel::CancelSelectedShovel);
}

namespace {
void SetAlpha(GameObject* plant, float a) {
  if (auto* d = plant ? plant->GetComponent<SpriteDisplay>() : nullptr) d->SetAlpha(a);
}
}  // namespace

void HandlerForShovel::Update() {
  if (!GamePause::PlayInputAllowed()) return;
  HandleMouseMoveForShovel();
  HandleMouseDownForShovel();
}

void HandlerForShovel::Highlight(GameObject* plant) {
  // The old plant turns opaque before the new one is dimmed, so at most one plant is left
  // translucent. A null or unsellable plant just clears the highlight.
  SetAlpha(selectedPlant.get(), 1);
  if (plant && !plant->CompareTag("UnableSell")) {
    selectedPlant = plant;
    SetAlpha(plant, HIGHLIGHT_ALPHA);
  } else {
    selectedPlant.Reset();
  }
}

namespace {
// The plant the shovel would dig at `p`: the one standing in that cell (a shell, not what it
// holds), never one tagged "UnableSell".
GameObject* SellableAt(Vec3 p) {
  int r = -1, c = -1;
  // Leaving on false keeps the starting -1 values from indexing the map.
  if (!StageMap::GetCell(p, r, c)) return nullptr;
  GameObject* plant = GameModel::GetInstance().map[r][c].get();
  return plant && !plant->CompareTag("UnableSell") ? plant : nullptr;
}
}  // namespace

void HandlerForShovel::HandleMouseMoveForShovel() {
  GameObject* icon = shovel.get();
  if (!icon) return;
  const Vec3 p = Utility::GetMouseWorldPos();
  icon->transform().SetPosition({p.x + ICON_OFFSET.x, p.y + ICON_OFFSET.y, 0});
  // Off the lawn nothing is highlighted: a press there digs nothing.
  GameObject* under = SellableAt(p);
  // Alpha is touched only when the plant under the pointer changes, not on each frame.
  if (under == selectedPlant.get()) return;
  Highlight(under);
}

void HandlerForShovel::HandleMouseDownForShovel() {
  if (Utility::WorldPressDown(0)) {
    // The target is looked up again at the press position instead of being taken from
    // selectedPlant.
    const Vec3 p = Utility::GetMouseWorldPos();
    GameObject* slot = shovelBg.get();
    auto* slotCollider = slot ? slot->GetComponent<Collider2D>() : nullptr;
    Collider2D* hit = Physics2D::OverlapPoint({p.x, p.y});
    if (slotCollider && slot->activeInHierarchy() && slotCollider->OverlapPoint({p.x, p.y})) {
      CancelSelectedShovel();
      Lift(*slot);
    } else if (!shovel) {
      // Nothing in hand.
    } else if (hit && hit->gameObject().CompareTag("Card")) {
      // The planting handler's press: a card it lifts puts the shovel back, a refused card
      // leaves it in hand.
    } else if (GameObject* plant = hit ? nullptr : SellableAt(p)) {
      // The highlight is undone before Sell, which ends the plant, so PutBack below finds no
      // highlighted plant to restore.
      SetAlpha(plant, 1);
      selectedPlant.Reset();
      if (auto* grow = plant->GetComponent<PlantGrow>()) grow->Sell();
      PlayOneShot(shovelDig);
      // The cancel sound stands in when no dig clip is set; with one set, PutBack stays silent and
      // a dig makes a single sound.
      PutBack(!shovelDig);
    } else {
      CancelSelectedShovel();
    }
  }
  if (Utility::WorldPressDown(1)) CancelSelectedShovel();
}

void HandlerForShovel::Lift(GameObject& slot) {
  // A card and the shovel are never both in hand.
  if (auto* planter = GetComponent<HandlerForPlant>()) planter->CancelSelectdCard();
  // From here on the handler counts as carrying; the icon jumps to the pointer in the next move
  // step.
  if (auto* s = slot.GetComponent<Shovel>()) shovel = s->shovel;
  slot.SendMessage("OnSelect");
  PlayOneShot(shovelLift);
}

void HandlerForShovel::CancelSelectedShovel() { PutBack(true); }

void HandlerForShovel::PutBack(bool sound) {
  // With nothing in hand this ends at once, so switching the handler off or pressing the secondary
  // button without a shovel plays no cancel sound.
  if (!shovel) return;
  if (GameObject* slot = shovelBg.get()) {
    if (auto* s = slot->GetComponent<Shovel>()) s->CancelSelected();
  }
  shovel.Reset();
  if (sound) PlayOneShot(shovelCancel);
  SetAlpha(selectedPlant.get(), 1);
  selectedPlant.Reset();
}

}  // namespace game
