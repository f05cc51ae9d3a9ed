#include "platform/poll_observer.h"

namespace platform {

namespace {
PollObserver* observer = nullptr;
}  // namespace

void WatchPolls(PollObserver* o) {
  observer = o;
}

bool PollsWatched() {
  return observer != nullptr;
}

void PollStartingSeen() {
  if (observer != nullptr) observer->PollStarting();
}

void PollDoneSeen(bool closeRequested) {
  if (observer != nullptr) observer->PollDone(closeRequested);
}

void ClockReadSeen(int64_t centiseconds) {
  if (observer != nullptr) observer->ClockRead(centiseconds);
}

}  // namespace platform
