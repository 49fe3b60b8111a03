// The one seedable random generator of the game; the same seed and input give the same game.
#pragma once

#include <cstdint>

namespace lg {

class Random {
 public:
  static void InitState(uint64_t seed);
  static float Range(float a, float b);  // both ends included
  static int Range(int a, int b);        // b excluded; returns a when b <= a
  static float value();                  // [0, 1] inclusive
};

}  // namespace lg
