// Every way the game in a window can be ended from outside reaches an end: a window destroyed by
// another program, signals at any moment, a signal at the failure dialog, the display going away.
// Each keeps what closing saves and leaves the game folder free for the next start.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folder_hold.h"
#include "state/state_file.h"
#include "tests/support/desktop_window.h"
#include "tests/support/state_records.h"
// Last: Xlib's macros (None, Status, Bool) would clash with headers after it.
#include <X11/Xlib.h>

namespace {

using namespace testing_support;

// A play adds a cent to the jackpot (or pays it out and starts it again at 1000.00 and a cent).
testing::AssertionResult OnePlayLater(platform::Money before, platform::Money after) {
  if (after.count == before.count + 100 || after.count == 1000'0100) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "jackpot " << after.count;
}

// The folder holds no file of a write cut short, and the next start may hold it.
testing::AssertionResult FreeForTheNextStart(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (platform::IsUnfinishedFileName(entry.path().filename().string())) {
      return testing::AssertionFailure() << "left behind: " << entry.path().filename();
    }
  }
  const bool held = platform::HoldGameFolder(dir.string()) == platform::FolderHold::Held;
  platform::ReleaseGameFolder();
  if (!held) return testing::AssertionFailure() << "the folder is still held";
  return testing::AssertionSuccess();
}

float CardThreeFlag(const fs::path& state) {
  return ReadSingleRecord(state, state::record::CardOn(3));
}

using DesktopEndings = DesktopWindow;

// Another program's XDestroyWindow (xdotool windowclose) under a window manager: the game saves
// and ends, every time. Once the save has landed, a signal to a game still running ends it at once.
TEST_F(DesktopEndings, AWindowDestroyedFromOutsideSavesAndEndsEveryTime) {
  StartWindowManager();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("destroy " + std::to_string(i + 1));
    const float before = CardThreeFlag(StateFile());
    const Image start = HeadlessScreen("");
    const Image switched = HeadlessScreen("click left 58 183\npass\n");
    StartGame();
    ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
    ClickAt(58, 183);  // card 3's on/off button
    MoveOutOfTheWindow();
    ASSERT_EQ(WaitForScreen(switched).mismatches, 0) << GameErrors();
    Xdotool({"windowclose", std::to_string(window_)});
    const fs::path state = StateFile();
    ASSERT_TRUE(WaitUntil([&] { return CardThreeFlag(state) != before; }, 30s)) << GameErrors();
    ::kill(gamePid_, SIGTERM);
    const int status = WaitForGameToEnd();
    EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << "status " << status << GameErrors();
    EXPECT_EQ(CardThreeFlag(state), before == 0.0f ? -1.0f : 0.0f);
    EXPECT_TRUE(FreeForTheNextStart(game_.Path()));
    if (HasFailure()) return;
  }
}

// Ctrl+C pressed twice, or a terminate signal sent twice: the second one ends the game at once,
// but never in the middle of its save: the state file is the old one or the new one, whole.
TEST_F(DesktopEndings, ASecondSignalEndsTheGameAtOnceAfterTheSaveUnderWay) {
  const std::vector<uint8_t> first = ReadFileBytes(StateFile());
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    const Image start = HeadlessScreen("");
    const Image switched = HeadlessScreen("click left 58 183\npass\n");
    StartGame();
    ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
    ClickAt(58, 183);  // card 3's on/off button: the save then changes the file
    MoveOutOfTheWindow();
    ASSERT_EQ(WaitForScreen(switched).mismatches, 0) << GameErrors();
    ::kill(gamePid_, signal);
    ::kill(gamePid_, signal);
    const int status = WaitForExit(gamePid_, 10s);
    gamePid_ = -1;
    EXPECT_TRUE(status == 0 || status == 128 + signal) << "status " << status << GameErrors();
    EXPECT_EQ(fs::file_size(StateFile()), first.size());
    const float flag = CardThreeFlag(StateFile());
    EXPECT_TRUE(flag == 0.0f || flag == -1.0f) << flag;
    EXPECT_TRUE(FreeForTheNextStart(game_.Path()));
    if (HasFailure()) return;
  }
}

// The failure dialog of a game started by a script or a session manager goes away on a signal,
// as on its OK: the game ends with status 1, its dialog's process with it.
class SignalAtTheDialog : public DesktopWindow, public testing::WithParamInterface<int> {};

TEST_P(SignalAtTheDialog, TakesTheDialogAwayAndEndsTheGameAsItsOkDoes) {
  fs::remove(StateFile());
  StartProgram(KORVELL_DESKTOP_PATH, {"--dir", game_.Path().string()}, {});
  const std::string title = std::string(kTitle) + " - error";
  const Window dialog = FindWindow(title);
  ASSERT_NE(dialog, 0u) << GameErrors() << WindowTree();
  ::kill(gamePid_, GetParam());
  EXPECT_EQ(WaitForExit(gamePid_, 20s), 1) << GameErrors();
  gamePid_ = -1;
  EXPECT_TRUE(WaitUntil([&] { return WindowTitled(DefaultRootWindow(x_), title, 3) == 0; }, 30s));
  EXPECT_EQ(GameErrors(),
            "korvell: File not found: jackpot.odf\nGame folder: " + game_.Path().string() + "\n");
  EXPECT_TRUE(FreeForTheNextStart(game_.Path()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAtTheDialog, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGINT    ? "Interrupt"
                                              : p.param == SIGTERM ? "Terminate"
                                                                   : "Hangup");
                         });

// The desktop going away in the middle of a play (the X server ending at logout, xkill): the play
// finishes at once and is saved, as on a close, and the game says so in one line and ends with 1.
class DisplayLost : public DesktopWindow, public testing::WithParamInterface<const char*> {};

TEST_P(DisplayLost, SavesThePlayAsAClosingDoesAndEndsWithOne) {
  const std::string way = GetParam();
  const Image start = HeadlessScreen("");
  const platform::Money jackpot = ReadMoneyRecord(StateFile(), state::record::Jackpot);
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ClickAt(620, 8);  // the third lamp: a play
  MoveOutOfTheWindow();
  ASSERT_TRUE(WaitForTheDrawToShow(start));
  if (way == "ConnectionKilled") {
    XKillClient(x_, window_);
    XSync(x_, False);
  } else {
    XCloseDisplay(x_);  // before its server goes, which would end the test program
    x_ = nullptr;
    ::kill(serverPid_, SIGTERM);
    ::waitpid(serverPid_, nullptr, 0);
    serverPid_ = -1;
  }
  EXPECT_EQ(WaitForGameToEnd(), 1) << GameErrors();
  EXPECT_EQ(GameErrors(),
            "korvell: the connection to the display was lost; the game saved what closing its "
            "window saves\n");
  EXPECT_TRUE(OnePlayLater(jackpot, ReadMoneyRecord(StateFile(), state::record::Jackpot)));
  EXPECT_TRUE(FreeForTheNextStart(game_.Path()));
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayLost, testing::Values("ConnectionKilled", "ServerEnded"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

}  // namespace
