// A watch on the program's polls and clock reads: a recording notes what each poll delivered and
// what every clock read gave, the screen digests note the screen at each poll, without the core
// knowing either. Any number of observers watch at once, each told in the order they came.
#pragma once

#include <cstdint>

namespace platform {

// What the program does once a poll's input has reached it: it goes on, runs the close action
// (and ends), or runs the same action for a hide and goes on.
enum class AfterPoll { GoOn, Close, Hide };

class PollObserver {
 public:
  virtual ~PollObserver() = default;
  // A poll begins: the backend has not yet taken in what has arrived.
  virtual void PollStarting() = 0;
  // The poll's input has reached the program; after tells what runs next.
  virtual void PollDone(AfterPoll after) = 0;
  // The program read the clock, which gave the hundredths of a second.
  virtual void ClockRead(int64_t centiseconds) = 0;
};

// An observer the core tells from now on, until StopWatchingPolls. It must outlive its watch.
void WatchPolls(PollObserver* observer);
void StopWatchingPolls(PollObserver* observer);
// Whether any observer watches the polls.
bool PollsWatched();

// The core's side: each tells every observer.
void PollStartingSeen();
void PollDoneSeen(AfterPoll after);
void ClockReadSeen(int64_t centiseconds);

}  // namespace platform
