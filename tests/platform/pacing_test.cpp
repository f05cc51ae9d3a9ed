// The pace of the animations and the tones, on times given to it.
#include "platform/pacing.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace {

using platform::AnimationStep;
using platform::Pacing;
using namespace std::chrono_literals;

class PacingTest : public testing::Test {
 protected:
  void SetUp() override { pacing_.ProgramStarting(); }
  static void Draw() { ++platform::display::state.changes; }
  Pacing pacing_;
  const Pacing::SteadyClock::time_point start_ = Pacing::SteadyClock::now();
};

TEST_F(PacingTest, AStepWithNothingDrawnHasNoPace) {
  EXPECT_FALSE(pacing_.StepShownUntil(AnimationStep::BallStep, start_));
  Draw();
  EXPECT_TRUE(pacing_.StepShownUntil(AnimationStep::BallStep, start_));
  EXPECT_FALSE(pacing_.StepShownUntil(AnimationStep::BallStep, start_ + 1ms));
  // What the program before drew is no step of a program started afresh.
  Draw();
  pacing_.ProgramStarting();
  EXPECT_FALSE(pacing_.StepShownUntil(AnimationStep::WinFrame, start_ + 2ms));
}

TEST_F(PacingTest, StepsInARowKeepTheirPaceAndAPauseStartsAfresh) {
  Draw();
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::WinFrame, start_), start_);
  // Drawing the next step took a while: it waits for what is left of its pace.
  Draw();
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::WinFrame, start_ + 10ms), start_ + 25ms);
  Draw();
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::BallStep, start_ + 25ms), start_ + 33ms);
  // After a pause longer than a step, the animation goes on from now at its pace, without
  // hurrying through the steps it missed.
  Draw();
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::BallStep, start_ + 1s), start_ + 1s);
  Draw();
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::BallStep, start_ + 1s), start_ + 1s + 8ms);
}

TEST_F(PacingTest, TonesSoundOneAfterAnother) {
  EXPECT_EQ(pacing_.ToneQueued(0.5, start_), start_ + 500ms);
  EXPECT_EQ(pacing_.ToneQueued(0.25, start_ + 100ms), start_ + 750ms);
  EXPECT_EQ(pacing_.SoundEnd(), start_ + 750ms);
  // Queued after the others have sounded, a tone starts now.
  EXPECT_EQ(pacing_.ToneQueued(0.125, start_ + 2s), start_ + 2s + 125ms);
}

TEST_F(PacingTest, HurriedAPlayGoesByWithoutItsPaceAndItsTones) {
  Draw();
  EXPECT_FALSE(pacing_.StepShownUntil(AnimationStep::BallStep, start_, true));
  // The hurried step was not counted: the drawing is still the next step's.
  EXPECT_EQ(pacing_.StepShownUntil(AnimationStep::BallStep, start_ + 1ms), start_ + 1ms);
  EXPECT_FALSE(pacing_.ToneQueued(0.5, start_, true));
  EXPECT_EQ(pacing_.SoundEnd(), Pacing::SteadyClock::time_point{});
  EXPECT_EQ(pacing_.ToneQueued(0.5, start_, false), start_ + 500ms);
}

TEST_F(PacingTest, ARedrawShowsNoMoreOftenThanTheDisplayRefreshes) {
  pacing_.RedrawShown(start_);
  EXPECT_EQ(pacing_.NextRedraw(16ms), start_ + 16ms);
  EXPECT_EQ(pacing_.NextRedraw(16ms, 2ms), start_ + 14ms);
  pacing_.RedrawShown(start_ + 40ms);
  EXPECT_EQ(pacing_.NextRedraw(16ms), start_ + 56ms);
}

}  // namespace
