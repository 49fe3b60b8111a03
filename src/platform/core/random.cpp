#include "platform/core/random.h"

namespace lg {

namespace {
// splitmix64-seeded xoshiro128-style generator; our own so every platform draws the same numbers.
struct Generator {
  uint64_t s = 0x9E3779B97F4A7C15ull;
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};
Generator& Gen() {
  static Generator g;
  return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().s = seed * 0x2545F4914F6CDD1Dull + 1; }

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  uint32_t bits = static_cast<uint32_t>(Gen().Next() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return a + static_cast<int>(Gen().Next() % span);
}

}  // namespace lg
