// The time of day and the program's random generator.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Seconds since midnight, to 1/100 s.
double Clock();

// The values, in hundredths of a second, that the next clock reads give before the backend's
// clock is read again: a replay gives the reads of its recording. Picking a backend drops any
// left.
void GiveClockReads(std::span<const int32_t> centiseconds);
void DropClockReads();

// Seconds as the clock gives them: whole hundredths, cut off.
int64_t CentisecondsOf(double seconds);

// 0 <= r < 1. The 24-bit state s becomes (s × 214013 + 2531011) mod 2^24 and r = s / 2^24.
float RandomUniform();

// Sets bits 8–23 of the state to bytes 4–5 exclusive-or bytes 6–7 of v as a little-endian double,
// keeping bits 0–7, so two reseeds with one value still differ.
void Reseed(double v);

// Back to a fresh program's generator.
void ResetRandom();

namespace random {
constexpr unsigned kInitialState = 327680;
extern unsigned state;
}  // namespace random

}  // namespace platform
