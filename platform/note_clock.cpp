/*
 * Adds a sound's length in whole ticks, wrapping at midnight: 7/16 s adds 4375.
 */
#include "platform/note_clock.h"

#include <cmath>

namespace platform {

void NoteClock::Sounded(double seconds) {
  ticks_ = (ticks_ + std::llround(seconds * kTicksPerSecond)) % kDay;
}

}  // namespace platform
