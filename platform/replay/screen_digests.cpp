/*
 * Keeps one checksum of the screen for each poll that starts while watching is on, so that two
 * runs can be compared poll by poll. The list outlives the stop and is emptied by the next start.
 */
#include "platform/replay/screen_digests.h"

#include <zlib.h>

#include "platform/poll_observer.h"

namespace platform::replay {

namespace {

class DigestsAtPolls final : public PollObserver {
 public:
  void PollStarting() override { digests.push_back(ScreenDigest(display::state)); }
  void PollDone(AfterPoll) override {}
  void ClockRead(int64_t) override {}
  std::vector<uint32_t> digests;
};
DigestsAtPolls watch;

}  // namespace

uint32_t ScreenDigest(const DisplayState& display) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, display.pixels.data(), static_cast<uInt>(display.pixels.size()));
  // The palette is summed too, so a change of colours alone alters the digest.
  for (const Rgb6 c : display.palette) {
    const Bytef levels[3] = {c.red, c.green, c.blue};
    crc = crc32(crc, levels, 3);
  }
  return static_cast<uint32_t>(crc);
}

void WriteScreenDigests(std::FILE* out, const std::vector<uint32_t>& digests) {
  // Polls are numbered from 1.
  int poll = 0;
  for (const uint32_t crc : digests) std::fprintf(out, "%d %08x\n", ++poll, crc);
}

void StartScreenDigests() {
  watch.digests.clear();
  WatchPolls(&watch);
}

void StopScreenDigests() {
  StopWatchingPolls(&watch);
}

const std::vector<uint32_t>& ScreenDigests() {
  return watch.digests;
}

}  // namespace platform::replay
