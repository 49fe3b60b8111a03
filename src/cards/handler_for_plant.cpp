/*
 * Carries a plant from a pressed card to a cell of the map. SetSelectedCard makes two copies: a
 * faint preview that snaps to the cell, and the carried one that follows the pointer and is the
 * one planted. Each frame the move step sets `row` and `col` before the press step reads them,
 * with -1 meaning no cell to plant in. Plant and CancelSelectdCard both empty the hand, but only
 * Plant calls the card's Select.
 */
#include "cards/handler_for_plant.h"

#include "audio/audio_manager.h"
#include "cards/card.h"
#include "cards/plant_grow.h"
#include "cards/shovel.h"
#include "core/game_pause.h"
#include "core/stage_map.h"
#include "core/utility.h"
#include "plants/sprite_display.h"
#include "platform/loading/prefab.h"
#include "platform/ui/physics.h"

namespace game {

LG_REGISTER_COMPONENT(HandlerForPlant);

void HandlerForPlant::Describe(TypeBuilder& t) {
  t.field("seedLift", &HandlerForPlant::seedLift);
  t.field("seedCancel", &HandlerForPlant::seedCancel);
  t.field("plantGrow", &HandlerForPlant::plantGrow);
  t.field("tempPlant", &HandlerForPlant::tempPlant);
  t.field("selectedPlant", &HandlerForPlant::selectedPlant);
  t.field("selectedCard", &HandlerForPlant::selectedCard);
  t.field("row", &HandlerForPlant::row);
  t.field("col", &HandlerForPlant::col);
  t.method("CancelSelectdCard", &HandlerForPlant::CancelSelectdCard);
}

namespace {
// A copy of the card's plant, parked off screen; it knows the card's price for its refund.
GameObject* MakePlant(const Card& card) {
  GameObject* go = Instantiate(card.plant, HandlerForPlant::PARKED);
  if (auto* grow = go->GetComponent<PlantGrow>()) grow->price = card.price;
  return go;
}
}  // namespace

void HandlerForPlant::SetSelectedCard(Card* card) {
  if (!card || !card->plant) return;
  // A card and the shovel are never both in hand.
  if (auto* digger = GetComponent<HandlerForShovel>()) digger->CancelSelectedShovel();
  card->state = Card::SELECTED;
  selectedCard = card;
  GameObject* preview = MakePlant(*card);
  if (auto* d = preview->GetComponent<SpriteDisplay>()) d->SetAlpha(PREVIEW_ALPHA);
  tempPlant = preview;
  GameObject* carried = MakePlant(*card);
  if (auto* d = carried->GetComponent<SpriteDisplay>()) d->SetOrder(CARRIED_ORDER);
  selectedPlant = carried;
}

void HandlerForPlant::Update() {
  if (!GamePause::PlayInputAllowed()) return;
  HandleMouseMoveForPlant();
  HandleMouseDownForPlant();
}

void HandlerForPlant::HandleMouseMoveForPlant() {
  GameObject* carried = selectedPlant.get();
  if (!carried) return;
  const Vec3 p = Utility::GetMouseWorldPos();
  carried->transform().SetPosition({p.x, p.y - HANG, 0});
  GameObject* preview = tempPlant.get();
  // The cell comes from the pointer itself, not from the plant hanging HANG below it.
  if (StageMap::GetCell(p, row, col) && preview) {
    auto* grow = preview->GetComponent<PlantGrow>();
    if (grow && grow->canGrowInMap(row, col)) {
      preview->transform().SetPosition(StageMap::GetPlantPos(row, col));
      if (auto* d = preview->GetComponent<SpriteDisplay>()) d->SetOrderByRow(row);
      return;
    }
  }
  // Reached when the pointer is off the map, the preview is gone or the cell does not take this
  // plant. GetCell may have filled in `row` and `col` by then, so both are reset; the next press
  // on open ground then cancels instead of planting.
  row = -1;
  col = -1;
  if (preview) preview->transform().SetPosition(PARKED);
}

void HandlerForPlant::HandleMouseDownForPlant() {
  if (Utility::WorldPressDown(0)) {
    const Vec3 p = Utility::GetMouseWorldPos();
    if (Collider2D* hit = Physics2D::OverlapPoint({p.x, p.y})) {
      GameObject& target = hit->gameObject();
      Card* card = target.CompareTag("Card") ? target.GetComponent<Card>() : nullptr;
      // Refreshes NO_SUN before it is tested, so a card that has just become affordable is not
      // refused. A bar card still disabled is left alone.
      if (card && card->isActiveAndEnabled()) card->UpdateUI();  // sun collected this frame
      if (card && card->Refuses()) {
        // Cooling down or short of sun: it says no, and what is in hand stays there.
        target.SendMessage("OnRefuse");
        PlayOneShot(seedCancel);
      } else {
        // The hand is emptied before OnSelect. For the card already in hand this clears SELECTED,
        // so it counts as usable and is lifted anew. A press on any other collider just cancels.
        CancelSelectdCard();
        if (target.CompareTag("Card")) {
          target.SendMessage("OnSelect");
          PlayOneShot(seedLift);
        }
      }
    } else if (carrying()) {
      if (row == -1) {
        CancelSelectdCard();
      } else {
        Plant();
      }
    }
  }
  if (Utility::WorldPressDown(1)) CancelSelectdCard();
}

// Call only with a plant in hand and a cell set by the move step: `carried` is used without a null
// check.
void HandlerForPlant::Plant() {
  GameObject* carried = selectedPlant.get();
  carried->transform().SetPosition(StageMap::GetPlantPos(row, col));
  if (auto* grow = carried->GetComponent<PlantGrow>()) grow->grow(row, col);
  PlayOneShot(plantGrow);
  // Let go of without Destroy: the object now stands on the map, and a reference kept here would
  // let a later cancel remove it.
  selectedPlant.Reset();
  if (GameObject* preview = tempPlant.get()) Destroy(preview);
  tempPlant.Reset();
  if (Card* card = selectedCard.get()) card->Select();
  selectedCard.Reset();
}

void HandlerForPlant::CancelSelectdCard() {
  Card* card = selectedCard.get();
  // With no card in hand nothing happens, not even the sound, so callers need not check first.
  if (!card) return;
  if (GameObject* preview = tempPlant.get()) Destroy(preview);
  if (GameObject* carried = selectedPlant.get()) Destroy(carried);
  tempPlant.Reset();
  selectedPlant.Reset();
  // Clears only SELECTED; a NO_SUN bit set while the card was in hand stays.
  card->state &= ~Card::SELECTED;
  selectedCard.Reset();
  PlayOneShot(seedCancel);
}

}  // namespace game
