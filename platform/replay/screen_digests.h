// The screen as a digest at every poll: two runs that show the same have the same digests, so a
// run in the window and its replay headless can be compared poll by poll.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/display.h"

namespace platform::replay {

// The CRC-32 of the screen's pixels and palette.
uint32_t ScreenDigest(const DisplayState& display);
// The digests of a run's polls, one line each: the poll's number (from 1) and the digest in hex.
void WriteScreenDigests(std::FILE* out, const std::vector<uint32_t>& digests);

// From now on until StopScreenDigests, the digest of the screen at the start of every poll: the
// screen as the program left it, which a window shows at that poll. It watches the polls as the
// core tells them (a poll observer), so every backend keeps them alike.
void StartScreenDigests();
void StopScreenDigests();
// The digests since the start, one a poll.
const std::vector<uint32_t>& ScreenDigests();

}  // namespace platform::replay
