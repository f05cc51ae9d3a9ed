// A watch on the program's polls and clock reads: a recording notes what each poll delivered and
// what every clock read gave, without the core knowing it. One observer at a time.
#pragma once

#include <cstdint>

namespace platform {

class PollObserver {
 public:
  virtual ~PollObserver() = default;
  // A poll begins: the backend has not yet taken in what has arrived.
  virtual void PollStarting() = 0;
  // The poll's input has reached the program; with closeRequested the close action runs next.
  virtual void PollDone(bool closeRequested) = 0;
  // The program read the clock, which gave the hundredths of a second.
  virtual void ClockRead(int64_t centiseconds) = 0;
};

// The observer the core tells from now on, or none (nullptr). It must outlive its watch.
void WatchPolls(PollObserver* observer);
// An observer watches the polls.
bool PollsWatched();

// The core's side: each tells the observer, if there is one.
void PollStartingSeen();
void PollDoneSeen(bool closeRequested);
void ClockReadSeen(int64_t centiseconds);

}  // namespace platform
