// The win frames, frame by frame: which cards animate and the colours of their eight rings.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "game/korvell.h"
#include "platform/display.h"
#include "tests/support/test_backend.h"

namespace {

using korvell::game;

using Rings = std::array<std::array<int, 9>, 5>;

// Records, at every animation frame, the attribute of each ring's top-left corner per card.
struct FrameRecorder {
  FrameRecorder() {
    backend.atFrame = [this](platform::AnimationStep step) {
      EXPECT_EQ(step, platform::AnimationStep::WinFrame);
      Rings rings{};
      for (int k = 1; k <= 4; ++k) {
        const int left = k == 1 || k == 3 ? 10 : 160, top = k <= 2 ? 30 : 115;
        for (int r = 1; r <= 8; ++r) rings[k][r] = platform::PixelAt(left + r, top + r);
      }
      frames.push_back(rings);
    };
  }
  FrameRecorder(const FrameRecorder&) = delete;  // the hook holds this one
  testing_support::TestBackend backend;
  std::vector<Rings> frames;
};

TEST(WinFlash, TenFramesLightTheRingsOutsideInThenTwoDark) {
  FrameRecorder recorder;
  platform::UseBackend(recorder.backend);
  platform::SetGraphicsMode();
  korvell::ResetGameState();
  game.CardOn = {0, -1, -1, -1, 0.5f};
  game.CardWin = {0, 0, 0.25f, 0.24f, 100};  // card 2 won; card 3 below a quarter; card 4 not on

  korvell::WinFlash();

  ASSERT_EQ(recorder.frames.size(), 10u);
  EXPECT_EQ(game.WinFlashStep, 0);
  for (int f = 1; f <= 10; ++f) {
    const auto& rings = recorder.frames[f - 1];
    for (int r = 1; r <= 8; ++r) {
      const int lit = 40 + r, dark = 60 + r;
      EXPECT_EQ(rings[2][r], r <= f && f < 9 ? lit : dark) << "frame " << f << " ring " << r;
      EXPECT_EQ(rings[1][r], 0);
      EXPECT_EQ(rings[3][r], 0);
      EXPECT_EQ(rings[4][r], 0);
    }
  }
}

TEST(WinFlash, TheWholeRingIsAnOutlineOfTheCardFrame) {
  FrameRecorder recorder;
  platform::UseBackend(recorder.backend);
  platform::SetGraphicsMode();
  korvell::ResetGameState();
  game.CardOn[4] = -1;
  game.CardWin[4] = 1;
  korvell::WinFlash();
  // Card 4, ring 1: (161, 116)–(302, 199); ring 8: (168, 123)–(295, 192); all dark at the end.
  EXPECT_EQ(platform::PixelAt(161, 116), 61);
  EXPECT_EQ(platform::PixelAt(302, 199), 61);
  EXPECT_EQ(platform::PixelAt(230, 199), 61);
  EXPECT_EQ(platform::PixelAt(168, 192), 68);
  EXPECT_EQ(platform::PixelAt(295, 150), 68);
  EXPECT_EQ(platform::PixelAt(200, 150), 0);  // inside the rings nothing is drawn
}

}  // namespace
