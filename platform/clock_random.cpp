#include "platform/clock_random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"

namespace platform {

namespace random {
unsigned state = kInitialState;
}  // namespace random

void ResetRandom() {
  random::state = random::kInitialState;
}

double Clock() {
  const double seconds = CurrentBackend().SecondsSinceMidnight();
  return std::floor(seconds * 100 + 1e-6) / 100;
}

float RandomUniform() {
  random::state = (random::state * 214013u + 2531011u) & 0xFFFFFFu;
  return static_cast<float>(random::state) / 16777216.0f;
}

void Reseed(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);  // the little-endian bytes of v, byte k at bits 8k
  const auto low = static_cast<unsigned>((bits >> 32) & 0xFFFF);   // bytes 4–5
  const auto high = static_cast<unsigned>((bits >> 48) & 0xFFFF);  // bytes 6–7
  random::state = ((low ^ high) << 8) | (random::state & 0xFF);
}

}  // namespace platform
