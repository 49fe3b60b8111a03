/*
 * Keeps a card's usability as a set of bits and derives its sprite from them. Each frame UpdateUI
 * sets or clears NO_SUN and picks the sprite, then the cooldown runs down. OnSelect passes the
 * card to the handler, which later calls Select to charge it.
 */
#include "cards/card.h"

#include "cards/handler_for_plant.h"

namespace game {

LG_REGISTER_COMPONENT(Card);

void Card::Describe(TypeBuilder& t) {
  t.field("enableSprite", &Card::enableSprite);
  t.field("disableSprite", &Card::disableSprite);
  t.field("price", &Card::price);
  t.field("cd", &Card::cd);
  t.field("plant", &Card::plant);
  t.field("state", &Card::state);
  t.field("cdTime", &Card::cdTime);
  t.method("OnSelect", &Card::OnSelect);
  t.method("Select", &Card::Select);
  t.method("UpdateUI", &Card::UpdateUI);
}

void Card::Awake() {
  model = &GameModel::GetInstance();
  if (GameObject* controller = GameObject::Find("GameController")) {
    plantHandler = controller->GetComponent<HandlerForPlant>();
  }
  renderer = GetComponent<SpriteRenderer>();
  state = NORMAL;
  SetSprite(true);
}

void Card::Update() {
  UpdateUI();
  // This runs after UpdateUI, so the usable sprite returns on the frame after the cooldown ends.
  if (Has(CD)) {
    cdTime -= Time::deltaTime();
    if (cdTime <= 0) state &= ~CD;
  }
}

void Card::UpdateUI() {
  if (model->sun < price) {
    state |= NO_SUN;
  } else {
    state &= ~NO_SUN;
  }
  SetSprite(state == NORMAL);
}

void Card::OnSelect() {
  if (state != NORMAL) return;
  if (HandlerForPlant* handler = plantHandler.get()) handler->SetSelectedCard(this);
}

void Card::Select() {
  // Swaps SELECTED for CD and keeps NO_SUN: 3 becomes 6. The price is taken before UpdateUI so
  // that NO_SUN reflects the reduced sun.
  state = (state & ~(SELECTED | CD)) | CD;
  cdTime = cd;
  model->sun -= price;
  UpdateUI();
}

void Card::SetSprite(bool enable) {
  if (SpriteRenderer* r = renderer.get()) r->sprite = enable ? enableSprite : disableSprite;
}

}  // namespace game
