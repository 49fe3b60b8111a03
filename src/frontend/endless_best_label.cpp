/*
 * Writes the stored endless record to the bound Text, or else to the Text on the same object; with
 * neither, Refresh does nothing.
 */
#include "frontend/endless_best_label.h"

#include "core/endless_best.h"

namespace game {

LG_REGISTER_COMPONENT(EndlessBestLabel);

void EndlessBestLabel::Describe(TypeBuilder& t) {
  t.field("text", &EndlessBestLabel::text);
  t.method("Refresh", &EndlessBestLabel::Refresh);
}

void EndlessBestLabel::Refresh() {
  Text* label = text.get();
  if (!label) label = GetComponent<Text>();
  if (label) label->text = EndlessBestText(EndlessBest());
}

}  // namespace game
