#include "platform/clock_random.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/poll_observer.h"

namespace platform {

namespace random {
unsigned state = kInitialState;
}  // namespace random

void ResetRandom() {
  random::state = random::kInitialState;
}

namespace {
std::deque<int32_t> givenReads;  // each below a day in hundredths: a long reads line stays small
}  // namespace

int64_t CentisecondsOf(double seconds) {
  return static_cast<int64_t>(std::floor(seconds * 100 + 1e-6));
}

double Clock() {
  int64_t centiseconds = 0;
  if (!givenReads.empty()) {
    centiseconds = givenReads.front();
    givenReads.pop_front();
  } else {
    centiseconds = CentisecondsOf(CurrentBackend().SecondsSinceMidnight());
  }
  ClockReadSeen(centiseconds);
  return static_cast<double>(centiseconds) / 100;
}

void GiveClockReads(std::span<const int32_t> centiseconds) {
  givenReads.insert(givenReads.end(), centiseconds.begin(), centiseconds.end());
}

void DropClockReads() {
  givenReads.clear();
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
