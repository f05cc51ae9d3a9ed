/*
 * Keeps the list of observers and passes each poll and clock read on to them in the order they
 * were added. The list holds plain pointers and owns none of them.
 */
#include "platform/poll_observer.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<PollObserver*> observers;
}  // namespace

void WatchPolls(PollObserver* o) {
  // Adding an observer twice keeps one entry, so it is told once.
  if (std::find(observers.begin(), observers.end(), o) == observers.end()) observers.push_back(o);
}

void StopWatchingPolls(PollObserver* o) {
  observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
}

bool PollsWatched() {
  return !observers.empty();
}

void PollStartingSeen() {
  // An observer must not start or stop a watch from inside a call, as that would change the vector
  // being looped over.
  for (PollObserver* o : observers) o->PollStarting();
}

void PollDoneSeen(AfterPoll after) {
  for (PollObserver* o : observers) o->PollDone(after);
}

void ClockReadSeen(int64_t centiseconds) {
  for (PollObserver* o : observers) o->ClockRead(centiseconds);
}

}  // namespace platform
