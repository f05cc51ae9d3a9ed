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

}  // namespace platform::replay
