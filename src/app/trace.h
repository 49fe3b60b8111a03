// The course of a headless run (--trace FILE), for balance checks: every 0.5 s of unscaled
// time one JSON line
//   {"t": 12.5, "sun": 75, "zombies": 3, "nearestX": 4.21, "distance": 6.61, "mowers": 5}
// (`nearestX` the front zombie's x and `distance` its way left to the house line at x -2.4,
// both null with no zombie in the rows; `mowers` the mowers still waiting), and once the stage
// is won or lost a last line with its `result` ("won", "lost"), or "not over" when the run
// stops first. Off unless asked for; a sample reads the shared model and the mowers only.
#pragma once

#include <string>

namespace app {

class Trace {
 public:
  static constexpr double kEvery = 0.5;  // seconds between two lines

  // Call after each fixed step with the unscaled time it reached.
  void AfterStep(double now);
  // The "not over" line if the stage has not ended; the whole text.
  const std::string& Finish(double now);
  bool ended() const { return ended_; }

 private:
  void Line(double now, const char* result);

  std::string text_;
  double next_ = 0;
  bool ended_ = false;
};

}  // namespace app
