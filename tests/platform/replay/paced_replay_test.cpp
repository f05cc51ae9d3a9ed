// A recording replayed where a person watches: each poll's input in its turn, the recorded clock,
// and the end of the replay when it is stopped or used up.
#include "platform/replay/paced_replay.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/input_event.h"

namespace {

using platform::replay::PacedReplay;

// A screen that shows nothing; the watcher stops the replay when the test says so.
struct StillScreen final : PacedReplay::Screen {
  void KeepAliveUntil(PacedReplay::SteadyClock::time_point) override { ++keptAlive; }
  bool Stopped() override { return stopped; }
  bool stopped = false;
  int keptAlive = 0;
};

class PacedReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::input::pointer = {};
    platform::input::keyboard = {};
    platform::UseBackend(backend_);
  }
  platform::headless::HeadlessBackend backend_{{}, 0, "."};
  StillScreen screen_;
};

TEST_F(PacedReplayTest, EachPollPostsItsInputAndTheClockIsTheRecordings) {
  PacedReplay replay("clock 43200\nmove 10 20\nkey a\npass\nclick left\n");
  replay.AtPoll(screen_, true);
  EXPECT_EQ(screen_.keptAlive, 0);  // the first clock line is now
  EXPECT_NEAR(replay.SecondsSinceMidnight(), 43200, 1);
  EXPECT_EQ(platform::input::pointer.x, 320);  // posted, delivered by the core's poll
  platform::DeliverInputEvents();
  EXPECT_EQ(platform::input::pointer.x, 10);
  EXPECT_EQ(platform::input::pointer.y, 20);
  EXPECT_EQ(platform::input::keyboard.count, 1u);

  replay.AtPoll(screen_, true);
  platform::DeliverInputEvents();
  EXPECT_EQ(platform::input::pointer.presses[0], 1);
  // Used up: the next poll ends the program.
  EXPECT_THROW(replay.AtPoll(screen_, true), platform::ProgramEnded);
}

TEST_F(PacedReplayTest, AStoppedReplayEndsAtThePollWithoutItsInput) {
  PacedReplay replay("clock 43200\nmove 10 20\n");
  screen_.stopped = true;
  EXPECT_THROW(replay.AtPoll(screen_, true), platform::ProgramEnded);
  EXPECT_FALSE(platform::InputWaiting());
}

}  // namespace
