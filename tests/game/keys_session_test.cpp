// The whole game by the keys alone: every action the mouse has, reached by Tab, Shift+Tab and the
// arrows and pressed by Enter and Shift+F10, ends in the same screens and the same state file as
// the same session by the mouse; a recording of it replays to the same game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/keys_sessions.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;
using platform::Dollars;
namespace record = state::record;

constexpr int kMessagesColour = 2;  // attribute 71's place in the state file

int StoredGreen(const GameFolder& g) {
  return static_cast<int>(ReadMoneyRecord(g.State(), record::Green(kMessagesColour)).ToWhole());
}

std::string FileBytes(const fs::path& file) {
  return ReadFileText(file);
}

TEST(KeysSession, EndsInTheScreensAndStateFileOfTheSameSessionByTheMouse) {
  GameFolder byKeys, byMouse;
  const std::string fresh = FileBytes(byKeys.State());
  const int green = StoredGreen(byKeys);
  const RunResult keys = byKeys.Run(KeysSession());
  ASSERT_EQ(keys.exitStatus, 0) << keys.standardError;
  const RunResult mouse = byMouse.Run(MouseSession(green));
  ASSERT_EQ(mouse.exitStatus, 0) << mouse.standardError;

  for (const char* shot : kSessionShots) {
    const Image k = byKeys.Screenshot(shot), m = byMouse.Screenshot(shot);
    ASSERT_GT(k.width, 0) << shot;
    EXPECT_TRUE(k.rgb == m.rgb) << shot;
  }
  EXPECT_EQ(MusicOf(keys), MusicOf(mouse));
  EXPECT_EQ(FileBytes(byKeys.State()), FileBytes(byMouse.State()));

  // And the session did what it says: not a pair of sessions that both did nothing.
  EXPECT_NE(FileBytes(byKeys.State()), fresh);
  EXPECT_EQ(ReadMoneyRecord(byKeys.State(), record::BetPerCard), platform::Cents(50));
  EXPECT_EQ(ReadMoneyRecord(byKeys.State(), record::Bankroll), Dollars(500));  // the reset
  EXPECT_EQ(ReadSingleRecord(byKeys.State(), record::CardOn(3)), -1.0f);
  EXPECT_EQ(StoredGreen(byKeys), std::min(green + 10, 63));
  EXPECT_FALSE(byKeys.Screenshot(kSessionShots[0]).rgb == byKeys.Screenshot(kSessionShots[1]).rgb);
}

// The keys never reach the game's key buffer, where they did nothing: the session's screens are
// those of the session with every key the game reads, and no other, taken out.
TEST(KeysSession, TheGamesOwnKeysStillActBetweenThem) {
  GameFolder g;
  // Tab to the bet up, S between, Enter: the bet goes up, and the sound message shows.
  const RunResult r = g.Run(
      "key tab\nkey s\npass\nkey enter\npass\nscreenshot a.png\n"
      "click left 548 10\npass\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  GameFolder m;
  const RunResult rm = m.Run(
      "key s\npass\nclick left 20 8\npass\nscreenshot a.png\n"
      "click left 548 10\npass\n");
  ASSERT_EQ(rm.exitStatus, 0) << rm.standardError;
  EXPECT_TRUE(g.Screenshot("a.png").rgb == m.Screenshot("a.png").rgb);
  EXPECT_EQ(MusicOf(r), MusicOf(rm));  // the sound was off for the bet's note in both
  EXPECT_EQ(ReadFileText(g.State()), ReadFileText(m.State()));
}

TEST(KeysSession, ARecordingOfItReplaysToTheSameGameWithTheKeysInIt) {
  GameFolder played, replayed;
  const fs::path recording = played.shots.Path() / "keys.rec";
  std::ofstream(played.shots.Path() / "keys.script") << KeysSession();
  const RunResult run = RunCommand(
      {KORVELL_HEADLESS_PATH, "--dir", played.dir.Path().string(), "--script",
       (played.shots.Path() / "keys.script").string(), "--clock", "1000", "--record",
       recording.string(), "--screens", (played.shots.Path() / "played.screens").string()},
      played.shots.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string text = ReadFileText(recording);
  EXPECT_NE(text.find("key shift-tab\n"), std::string::npos);
  EXPECT_NE(text.find("key shift-f10\n"), std::string::npos);
  EXPECT_NE(text.find("key right\n"), std::string::npos);

  const RunResult again = RunCommand(
      {KORVELL_HEADLESS_PATH, "--dir", replayed.dir.Path().string(), "--script", recording.string(),
       "--screens", (replayed.shots.Path() / "replayed.screens").string()},
      replayed.shots.Path());
  ASSERT_EQ(again.exitStatus, 0) << again.standardError;
  EXPECT_EQ(ReadFileText(replayed.shots.Path() / "replayed.screens"),
            ReadFileText(played.shots.Path() / "played.screens"));
  EXPECT_EQ(FolderDifferences(played.dir.Path(), replayed.dir.Path()), "");
}

}  // namespace
