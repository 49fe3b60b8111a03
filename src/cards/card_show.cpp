/*
 * Fills a card's price and cooldown labels and plays its refusal. Start looks up the labels and
 * writes the price once; Update refreshes the cooldown each frame. OnRefuse stores the resting
 * position and colours and starts the countdown `refuseLeft`, which Update runs down before
 * putting the stored values back.
 */
#include "cards/card_show.h"

#include <cmath>
#include <cstdio>

#include "cards/card.h"

namespace game {

LG_REGISTER_COMPONENT(CardShow);

void CardShow::Describe(TypeBuilder& t) {
  t.field("card", &CardShow::card);
  t.field("cdText", &CardShow::cdText);
  t.field("priceText", &CardShow::priceText);
  t.field("refuseLeft", &CardShow::refuseLeft);
  t.method("OnRefuse", &CardShow::OnRefuse);
}

void CardShow::Awake() { card = GetComponent<Card>(); }

namespace {
// The label's text renderer on the child `name`, drawn just over the card's sprite.
TextRenderer* Label(Transform& t, const char* name, int order) {
  GameObject* child = t.Find(name);
  auto* text = child ? child->GetComponent<TextRenderer>() : nullptr;
  if (text) text->sortingOrder = order;
  return text;
}

// Into `out` without allocating: short labels fit the string's own buffer.
void FormatCooldownInto(float seconds, std::string& out) {
  char buf[32];
  // Rounded here because printf may round an exact half to even: 0.25 becomes 2.5, then 3, and
  // shows "0.3s", where "%.1f" alone could give "0.2s".
  double tenths = std::round(static_cast<double>(seconds) * 10.0);
  std::snprintf(buf, sizeof buf, "%.1fs", tenths / 10.0);
  out.assign(buf);
}
}  // namespace

std::string CardShow::FormatCooldown(float seconds) {
  std::string out;
  FormatCooldownInto(seconds, out);
  return out;
}

void CardShow::Start() {
  auto* own = GetComponent<SpriteRenderer>();
  const int order = (own ? own->sortingOrder : 0) + 1;
  const Card* c = card.get();
  if (TextRenderer* price = Label(transform(), "Price", order)) {
    price->text = std::to_string(c ? c->price : 0);
    priceText = price;
  }
  cdText = Label(transform(), "CD", order);
}

void CardShow::OnRefuse() {
  // Only the first refusal stores the resting look. A second press during the shake restarts the
  // time, but must not store the shifted position and red colours as the ones to return to.
  if (refuseLeft <= 0) {
    restPos_ = transform().localPosition;
    if (TextRenderer* price = priceText.get()) priceColor_ = price->color;
    if (auto* sprite = GetComponent<SpriteRenderer>()) cardColor_ = sprite->color;
  }
  refuseLeft = REFUSE_TIME;
  ShowRefusal();
}

// A swing that dies away, and the price in red until it is over.
void CardShow::ShowRefusal() {
  // With 0.2 s left, t is 0.2 and the sine has made 1.8 turns (about -0.95); the reach has halved
  // to 0.035, so the card sits about 0.033 left of rest.
  const float t = REFUSE_TIME - refuseLeft;
  const float swing = std::sin(t * SHAKE_PER_SECOND * 2 * 3.14159265f);
  transform().localPosition = restPos_ + Vec3{SHAKE * swing * refuseLeft / REFUSE_TIME, 0, 0};
  if (TextRenderer* price = priceText.get()) price->color = REFUSE_COLOR;
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = REFUSE_TINT;
}

void CardShow::Update() {
  if (refuseLeft > 0) {
    // Unscaled time, so the refusal also finishes while the time scale is 0.
    refuseLeft -= Time::unscaledDeltaTime();
    if (refuseLeft > 0) {
      ShowRefusal();
    } else {
      refuseLeft = 0;
      transform().localPosition = restPos_;
      if (TextRenderer* price = priceText.get()) price->color = priceColor_;
      if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = cardColor_;
    }
  }
  TextRenderer* text = cdText.get();
  const Card* c = card.get();
  // Checked only after the refusal has been handled, so a card without a "CD" label still shakes
  // and recovers.
  if (!text || !c) return;
  if (c->Has(Card::CD)) {
    FormatCooldownInto(c->cdTime, text->text);
  } else if (!text->text.empty()) {
    text->text.clear();
  }
}

}  // namespace game
