// The engine's bookkeeping of one running sequence; shared by the engine's sources only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/sequence.h"

namespace lg {

// Waits and due times compare game time with this slack, so that 180 steps of 1/60 s make
// 3 seconds.
inline constexpr double kTimeSlack = 1e-5;

struct SequenceRecord {
  uint64_t id = 0;
  Sequence::Handle handle;
  Handle owner;
  std::string name;
  int wait = -1;  // -1 running or ready, 0 seconds, 1 next frame, 2 end of frame, 3 sequence
  double until = 0;
  uint64_t frame = 0;
  uint64_t child = 0;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

}  // namespace lg
