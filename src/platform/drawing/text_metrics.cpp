/*
 * Holds one process-wide pointer to the measurer, null until set and never deleted here.
 */
#include "platform/drawing/text_metrics.h"

namespace lg {

namespace {
TextMetrics* current = nullptr;
}  // namespace

TextMetrics* TextMetrics::Current() { return current; }
void TextMetrics::SetCurrent(TextMetrics* metrics) { current = metrics; }

}  // namespace lg
