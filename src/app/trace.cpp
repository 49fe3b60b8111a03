/*
 * Builds the run's course as text in memory, one JSON line per sample, and hands it over at the
 * end. AfterStep decides when a line is due, Line counts zombies and mowers and writes it, and
 * Finish closes the text. Once ended_ is set, no further line is added.
 */
#include "app/trace.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/endless_waves.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "platform/core/engine.h"
#include "projectiles/lawn_mower.h"

namespace app {

using namespace lg;

namespace {

constexpr float kHouseLine = -2.4f;  // a zombie past it loses the stage
// Summed steps can land a hair under a sample time: 0.499995 still counts as 0.5.
constexpr double kSlack = 1e-5;

}  // namespace

void Trace::AfterStep(double now) {
  if (ended_) return;
  const game::GameController* c = game::GameController::Current();
  // Tested before the clock, so the result is written at the very step the stage ends, even
  // between two samples.
  if (c && (c->won() || c->hasLostGame)) {
    Line(now, c->won() ? "won" : "lost");
    ended_ = true;
    return;
  }
  // A long step gives one line, not several: with next_ at 0.5 and now at 1.7, next_ moves on to
  // 2.0.
  if (now + kSlack < next_) return;
  while (next_ <= now + kSlack) next_ += kEvery;
  Line(now, nullptr);
}

const std::string& Trace::Finish(double now) {
  if (!ended_) Line(now, "not over");
  ended_ = true;
  return text_;
}

void Trace::Line(double now, const char* result) {
  const auto& model = game::GameModel::GetInstance();
  int zombies = 0;
  float nearest = std::numeric_limits<float>::max();
  for (const auto& row : model.zombieList) {
    for (const auto& ref : row) {
      const GameObject* z = ref.get();
      // References whose zombie is gone stay out of both the count and the nearest x.
      if (!z) continue;
      ++zombies;
      nearest = std::min(nearest, z->transform().position().x);
    }
  }
  int mowers = 0;
  for (const GameObject* go : Engine::Current().objects()) {
    const auto* mower = go->GetComponent<game::LawnMower>();
    mowers += mower && !go->IsDestroying() && !mower->started();
  }
  char buf[192];
  int n = 0;
  if (zombies > 0) {
    n = std::snprintf(buf, sizeof buf,
                      "{\"t\": %.2f, \"sun\": %d, \"zombies\": %d, \"nearestX\": %.3f, "
                      "\"distance\": %.3f, \"mowers\": %d",
                      now, model.sun, zombies, static_cast<double>(nearest),
                      static_cast<double>(nearest - kHouseLine), mowers);
  } else {
    n = std::snprintf(buf, sizeof buf,
                      "{\"t\": %.2f, \"sun\": %d, \"zombies\": 0, \"nearestX\": null, "
                      "\"distance\": null, \"mowers\": %d",
                      now, model.sun, mowers);
  }
  // The object is left open here, so that wave and result can follow before the closing brace.
  text_.append(buf, static_cast<size_t>(n));
  if (const game::EndlessWaves* endless = game::EndlessWaves::Current()) {
    n = std::snprintf(buf, sizeof buf, ", \"wave\": %d", endless->wave());
    text_.append(buf, static_cast<size_t>(n));
  }
  if (result) {
    text_ += ", \"result\": \"";
    text_ += result;
    text_ += '"';
  }
  text_ += "}\n";
}

}  // namespace app
