// A game played in a real window with korvell --record, through every screen, replays headless to
// the same screen at every poll and the same bytes in every file; korvell --replay shows a
// recording in the window on a copy of the game folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/replay/script.h"
#include "state/state_file.h"
#include "tests/support/desktop_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/keys_sessions.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;

// The lines of a script that start with one of the words.
int LinesStartingWith(const std::string& text, std::initializer_list<const char*> words) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    count += std::any_of(words.begin(), words.end(),
                         [&](const char* w) { return line.rfind(std::string(w) + " ", 0) == 0; });
  }
  return count;
}

// Presses of a button or a key: what the test does, one each.
int Presses(const std::string& script) {
  return LinesStartingWith(script, {"click", "down", "key"});
}

// The game folder as it was when the game started (start_), the game in the window on game_, and
// headless replays on fresh copies of start_.
class WindowRecording : public DesktopWindow {
 protected:
  void SetUp() override {
    DesktopWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::copy(game_.Path(), start_.Path());
  }

  // The recording as far as the game has written it, in whole lines.
  std::string RecordedSoFar() {
    const std::string text = ReadFileText(recording_);
    return text.substr(0, text.rfind('\n') + 1);
  }

  // korvell-headless runs the script on a fresh copy of the starting folder, left in `folder`.
  RunResult Replay(const std::string& script, const TempFolder& folder,
                   const std::vector<std::string>& options = {}) {
    fs::remove_all(folder.Path());
    fs::copy(start_.Path(), folder.Path());
    const std::string scriptFile = scratch_ / "replay.script";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> argv = {KORVELL_HEADLESS_PATH, "--dir", folder.Path().string(),
                                     "--script", scriptFile};
    argv.insert(argv.end(), options.begin(), options.end());
    return RunCommand(argv, scratch_.Path());  // its screenshots land in scratch_
  }

  // Waits until the game has taken in the test's presses so far and been still since (the
  // recording ends in passes written a second after the last line), and the window shows what the
  // recording replayed headless so far shows.
  void Settle(int presses) {
    std::string seen;
    const bool settled = WaitUntil(
        [&] {
          const std::string text = RecordedSoFar();
          const std::size_t last = text.rfind('\n', text.size() - 2);
          if (Presses(text) < presses || text.compare(last + 1, 4, "pass") != 0) return false;
          const auto r = Replay(text + "screenshot so-far.png\n", sofar_);
          if (r.exitStatus != 0) {
            seen = r.standardError;
            return false;
          }
          const Comparison c = CompareWithScreen(Capture(window_), ReadPng(scratch_ / "so-far.png"),
                                                 PixelShape::Tall);
          seen = c.first;
          return c.mismatches == 0;
        },
        120s);
    ASSERT_TRUE(settled) << "after press " << presses << ": " << seen << "\n"
                         << RecordedSoFar() << GameErrors();
  }

  // Waits until the recording holds the lines of the word: the game has taken in their input at
  // a poll. Until then the mouse stays where it is, since the program reads the place of a press
  // at the poll that brings it.
  void Recorded(const char* word, int lines) {
    ASSERT_TRUE(
        WaitUntil([&] { return LinesStartingWith(RecordedSoFar(), {word}) >= lines; }, 120s))
        << "no " << lines << " lines \"" << word << "\"\n"
        << RecordedSoFar() << GameErrors();
  }
  void TakenIn(int presses) {
    ASSERT_TRUE(WaitUntil([&] { return Presses(RecordedSoFar()) >= presses; }, 120s))
        << "press " << presses << " not taken in\n"
        << RecordedSoFar() << GameErrors();
  }

  // A press, taken in by the game, with the mouse then out of the window, and the game still.
  void PressKey(const std::string& key) {
    MoveTo(320, 100);  // keys go to the window under the pointer
    Xdotool({"key", key});
    Done();
  }
  void Click(int ux, int uy, int button = 1) {
    ClickAt(ux, uy, button);
    Done();
  }
  void Done() {
    ASSERT_NO_FATAL_FAILURE(TakenIn(++presses_));
    MoveOutOfTheWindow();
    ASSERT_NO_FATAL_FAILURE(Settle(presses_));
  }

  int presses_ = 0;
  TempFolder start_, sofar_, replayed_;
  std::string recording_ = scratch_ / "recording.txt";
  std::string windowScreens_ = scratch_ / "window.screens";
};

struct SessionCase {
  const char* name;
  bool soundOff;
  bool closed;  // the window closed at the end, instead of the first lamp
  friend void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }
};

class RecordedInTheWindow : public WindowRecording,
                            public testing::WithParamInterface<SessionCase> {};

TEST_P(RecordedInTheWindow, ReplaysHeadlessToTheSameScreensAndFiles) {
  const SessionCase& c = GetParam();
  const Image start = HeadlessScreen("");
  StartGame({"--record", recording_, "--screens", windowScreens_});
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();

  if (c.soundOff) {
    ASSERT_NO_FATAL_FAILURE(PressKey("s"));
  }
  const std::vector<std::pair<int, int>> mainScreen = {{20, 8},     // bet up
                                                       {57, 47},    // card 1, digit 1 up
                                                       {57, 81},    // and down
                                                       {58, 183},   // card 3 on
                                                       {268, 98},   // quick pick on card 1
                                                       {620, 10}};  // play
  for (const auto& [x, y] : mainScreen) ASSERT_NO_FATAL_FAILURE(Click(x, y));

  // Automatic play, stopped by M once a play has begun.
  MoveTo(320, 100);
  Xdotool({"key", "a"});
  ASSERT_NO_FATAL_FAILURE(TakenIn(++presses_));
  MoveOutOfTheWindow();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string text = RecordedSoFar();
        const std::size_t a = text.rfind("key a\n");
        return a != std::string::npos && LinesStartingWith(text.substr(a), {"reads"}) > 0;
      },
      120s))
      << RecordedSoFar();
  ASSERT_NO_FATAL_FAILURE(PressKey("m"));

  // The payoff screen, which only Esc leaves.
  ASSERT_NO_FATAL_FAILURE(Click(583, 8));
  ASSERT_NO_FATAL_FAILURE(PressKey("space"));
  ASSERT_NO_FATAL_FAILURE(PressKey("Escape"));

  // The colour changer: a colour picked, red up, green dragged, saved, then EXIT.
  ASSERT_NO_FATAL_FAILURE(Click(548, 10, 3));
  ASSERT_NO_FATAL_FAILURE(Click(560, 50));
  ASSERT_NO_FATAL_FAILURE(Click(376, 85));
  MoveTo(200, 110);
  Xdotool({"mousedown", "1"});
  ASSERT_NO_FATAL_FAILURE(TakenIn(++presses_));
  const int moves = LinesStartingWith(RecordedSoFar(), {"move"});
  MoveTo(260, 110);
  ASSERT_NO_FATAL_FAILURE(Recorded("move", moves + 1));
  const int ups = LinesStartingWith(RecordedSoFar(), {"up"});
  Xdotool({"mouseup", "1"});
  ASSERT_NO_FATAL_FAILURE(Recorded("up", ups + 1));
  MoveOutOfTheWindow();
  ASSERT_NO_FATAL_FAILURE(Settle(presses_));
  ASSERT_NO_FATAL_FAILURE(Click(500, 130));  // save
  ASSERT_NO_FATAL_FAILURE(Click(550, 15));   // EXIT

  if (c.closed) {
    CloseWindow(window_);
  } else {
    ClickAt(548, 10);  // the first lamp: the way out
  }
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  // The session changed the money and saved a colour.
  const std::string changed = FolderDifferences(start_.Path(), game_.Path());
  EXPECT_EQ(changed, "jackpot.odf differs\n");
  int coloursSaved = 0;
  for (int at = 0; at <= 42; ++at) {
    const int colour = state::record::Colour(at);
    coloursSaved += ReadMoneyRecord(start_.Path() / "jackpot.odf", colour).count !=
                    ReadMoneyRecord(game_.Path() / "jackpot.odf", colour).count;
  }
  EXPECT_EQ(coloursSaved, 1);

  const std::string recording = ReadFileText(recording_);
  const std::string replayScreens = scratch_ / "replay.screens";
  const auto r = Replay(recording, replayed_, {"--screens", replayScreens});
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  EXPECT_EQ(FolderDifferences(game_.Path(), replayed_.Path()), "");
  // The screen shown at every poll, and so the last one, is the replay's.
  const std::string window = ReadFileText(windowScreens_), replayed = ReadFileText(replayScreens);
  ASSERT_GT(window.size(), 100u);
  EXPECT_EQ(window.substr(window.rfind('\n', window.size() - 2) + 1),
            replayed.substr(replayed.rfind('\n', replayed.size() - 2) + 1));
  EXPECT_EQ(window, replayed);

  // The recording alone is enough: played on a folder made from the start it carries, with
  // nothing of the player's folder, it gives the same screens and the same state file.
  const fs::path alone = scratch_ / "from-its-start";
  const std::string aloneScreens = scratch_ / "alone.screens";
  const auto a = RunCommand({KORVELL_HEADLESS_PATH, "--dir", alone.string(), "--script", recording_,
                             "--screens", aloneScreens},
                            scratch_.Path());
  ASSERT_EQ(a.exitStatus, 0) << a.standardError;
  EXPECT_EQ(a.standardError, "");
  EXPECT_EQ(ReadFileText(aloneScreens), window);
  EXPECT_EQ(ReadFileText(alone / "jackpot.odf"), ReadFileText(game_.Path() / "jackpot.odf"));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, RecordedInTheWindow,
    testing::Values(SessionCase{"SoundOnLeftByTheFirstLamp", false, false},
                    SessionCase{"SoundOffEndedByClosingTheWindow", true, true}),
    [](const testing::TestParamInfo<SessionCase>& p) { return std::string(p.param.name); });

// The xdotool names of the script's key words the keys session uses.
std::string XdotoolKey(const std::string& word) {
  static const std::map<std::string, std::string> kNames = {
      {"tab", "Tab"},    {"shift-tab", "shift+Tab"}, {"enter", "Return"},
      {"esc", "Escape"}, {"right", "Right"},         {"shift-f10", "shift+F10"},
  };
  const auto it = kNames.find(word);
  return it == kNames.end() ? "" : it->second;
}

// The keys session (keys_sessions.h) typed into the window, the mouse still on no control: the
// window's arrow and mark follow the keys, the recording replays headless to the same files, and
// every record the draws leave alone equals the headless session by the mouse.
TEST_F(WindowRecording, TheSessionByKeysAloneEndsAsTheSessionByTheMouse) {
  const Image start = HeadlessScreen("");
  StartGame({"--record", recording_});
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  MoveTo(320, 100);  // keys go to the window under the pointer; there it is on no control

  // Each poll's keys of the session at once; the next once the game has taken them in (the
  // recording has written their poll, so the screen they led to is up).
  std::istringstream session(KeysSession());
  std::vector<std::string> keys;
  int sent = 0;
  bool markSeen = false;
  for (std::string line; std::getline(session, line);) {
    if (line.rfind("key ", 0) == 0) {
      const std::string key = XdotoolKey(line.substr(4));
      ASSERT_NE(key, "") << line;
      keys.push_back(key);
      continue;
    }
    if (line.rfind("pass", 0) != 0 || keys.empty()) continue;
    std::vector<std::string> args = {"key", "--delay", "5"};
    args.insert(args.end(), keys.begin(), keys.end());
    Xdotool(args);
    sent += static_cast<int>(keys.size());
    keys.clear();
    ASSERT_NO_FATAL_FAILURE(Recorded("key", sent));
    if (sent == 2 && !markSeen) {
      // Tab and Enter on the bet-up button: the mark frames it, yellow just left of it.
      const Rect r = PictureRect(WindowSize(), PixelShape::Tall, Scaling::Sharp);
      const Point corner = platform::PixelOfPointerUnits(r, 4, 8);
      markSeen = WaitUntil(
          [&] {
            const Image seen = Capture(window_);
            return seen.width > 0 && seen.At(corner.x - 1, corner.y) == Image::Rgb{255, 224, 0};
          },
          30s);
      EXPECT_TRUE(markSeen) << "no mark around the bet-up button";
    }
  }
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "");

  const auto replay = Replay(ReadFileText(recording_), replayed_);
  ASSERT_EQ(replay.exitStatus, 0) << replay.standardError;
  EXPECT_EQ(FolderDifferences(game_.Path(), replayed_.Path()), "");

  // The same session by the mouse, headless. The window's clock is the real one, so the quick
  // pick's digits (card 1's) and the wins differ: the bankroll, which the reset set, does not.
  const fs::path state = start_.Path() / "jackpot.odf";
  const int green = static_cast<int>(ReadMoneyRecord(state, state::record::Green(2)).ToWhole());
  const auto mouse = Replay(MouseSession(green), sofar_);
  ASSERT_EQ(mouse.exitStatus, 0) << mouse.standardError;
  const fs::path keysState = StateFile(), mouseState = sofar_.Path() / "jackpot.odf";
  for (int record = 1; record <= state::record::kCount; ++record) {
    if (record >= state::record::CardDigit(1) && record <= state::record::CardDigit(6)) continue;
    EXPECT_EQ(ReadMoneyRecord(keysState, record).count, ReadMoneyRecord(mouseState, record).count)
        << "record " << record;
  }
}

// The clock the window's game reads, seconds since midnight, read here.
double SecondsSinceMidnightNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// The seconds of the last "clock" line: the time of the recording's last poll with input, or with
// the close.
double LastClockLine(const std::string& recording) {
  std::istringstream in(recording);
  double last = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("clock ", 0) == 0) last = std::stod(line.substr(6));
  }
  return last;
}

// Closed in the middle of a draw, a game cuts its notes still to come short: the draw finishes at
// once, its wins are paid, and the close saves the money as it always does. Each note held the
// game half a second, so a draw closed at its first note would end three seconds later.
class ClosedDuringADraw : public WindowRecording,
                          public testing::WithParamInterface<const char*> {};

TEST_P(ClosedDuringADraw, EndsAtOnceWithThePlayPaidAndItsRecordingReplaysToTheSameFiles) {
  const std::string way = GetParam();
  const fs::path sound = scratch_.Path() / "sound.raw";
  const Image start = HeadlessScreen("");
  const platform::Money jackpot = ReadMoneyRecord(StateFile(), state::record::Jackpot);
  // The disk driver's file is made when the first note opens the sound device: the draw's first.
  StartGame({"--record", recording_},
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound.string()});
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ASSERT_FALSE(fs::exists(sound));
  ClickAt(620, 8);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(sound); }, 30s)) << GameErrors();

  const double asked = SecondsSinceMidnightNow();
  if (way == "CloseWindow") {
    CloseWindow(window_);
  } else if (way == "Interrupt") {
    ::kill(gamePid_, SIGINT);
  } else if (way == "Hangup") {
    ::kill(gamePid_, SIGHUP);
  } else if (way == "Terminate") {
    ::kill(gamePid_, SIGTERM);
  }
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "");
  const platform::Money saved = ReadMoneyRecord(StateFile(), state::record::Jackpot);
  EXPECT_TRUE(saved.count == jackpot.count + 100 || saved.count == 1000'0100) << saved.count;

  // The close came at the poll after the draw: its clock line is the close's.
  const std::string recording = ReadFileText(recording_);
  ASSERT_NE(recording.find("\nclose\n"), std::string::npos) << recording;
  const double closed = std::remainder(LastClockLine(recording) - asked, 86400.0);
  EXPECT_GT(closed, -0.02) << recording;
  EXPECT_LT(closed, 1.0) << "the game closed " << closed << " s after it was asked to";

  // Every file as the recording, replayed headless with every note, leaves it: the wins paid.
  const auto r = Replay(recording, replayed_);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  EXPECT_EQ(FolderDifferences(game_.Path(), replayed_.Path()), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosedDuringADraw,
                         testing::Values("CloseWindow", "Interrupt", "Hangup", "Terminate"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

// korvell --replay: a recording made headless, shown in the window on a copy of the game folder.
class WindowReplay : public WindowRecording {
 protected:
  // Records the session headless on a copy of the starting folder; the recording's file.
  std::string Record(const std::string& session) {
    const auto r =
        Replay(session, replayed_,
               {"--clock", "43200", "--record", recording_, "--screens", recordedScreens_});
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    return recording_;
  }

  // Starts the replay; with `find`, waits for its window (a short replay may be over first).
  void StartReplay(const std::string& recording, bool find = true) {
    fs::create_directory(temp_);
    StartProgram(
        KORVELL_DESKTOP_PATH,
        {"--dir", game_.Path().string(), "--replay", recording, "--screens", windowScreens_},
        {"TMPDIR=" + temp_.string()});
    if (!find) return;
    window_ = FindWindow(kTitle);
    ASSERT_NE(window_, 0u) << GameErrors();
  }

  // Waits until the replay shows the start screen, with the arrow where the recorded pointer
  // starts: in the middle (its cells, one screen pixel more each way for a tip that falls inside a
  // screen pixel, are not compared).
  bool ShowsTheStartScreen() {
    const Image start = HeadlessScreen("");
    const Rect arrow{320 / 2, 100, platform::desktop::kArrowWidth + 1,
                     platform::desktop::kArrowHeight + 1};
    return WaitUntil(
        [&] {
          return CompareWithScreen(Capture(window_), start, PixelShape::Tall, arrow).mismatches ==
                 0;
        },
        30s);
  }

  std::string recordedScreens_ = scratch_ / "recorded.screens";
  fs::path temp_ = scratch_ / "tmp";
};

// Seconds from the recording's first clock line to its last.
double RecordedSpan(const std::string& recording) {
  std::istringstream in(recording);
  double first = -1, last = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("clock ", 0) != 0) continue;
    last = std::stod(line.substr(6));
    if (first < 0) first = last;
  }
  return last - first;
}

TEST_F(WindowReplay, PlaysAtTheRecordedPaceOnACopyShowingTheRecordedScreensAndTouchesNothing) {
  // The bet, a play, the payoff screen and its restart, then the first lamp.
  const std::string recording =
      Record("click left 20 8\npass\nwait 1.5\n" + std::string(kClickPlay) +
             "pass 3\nclick left 583 8\npass 2\nkey esc\npass 2\nwait 0.5\n" + kClickExit);
  const double span = RecordedSpan(ReadFileText(recording));
  ASSERT_GT(span, 4.0);
  const auto started = std::chrono::steady_clock::now();
  StartReplay(recording);
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(took, span) << "a replay never runs ahead of the recording";
  EXPECT_EQ(GameErrors(), "");
  EXPECT_EQ(ReadFileText(windowScreens_), ReadFileText(recordedScreens_));
  // The replay saved the play on its copy, which is gone; the player's folder is as it was.
  EXPECT_EQ(FolderDifferences(start_.Path(), game_.Path()), "");
  EXPECT_TRUE(fs::is_empty(temp_));
}

class ReplayStopped : public WindowReplay, public testing::WithParamInterface<const char*> {};

TEST_P(ReplayStopped, ByEscapeOrClosingOrDestroyingTheWindowSavingNothing) {
  // Ten minutes of waiting, then a play and the first lamp.
  const std::string recording =
      Record("pass 3\nwait 600\n" + std::string(kClickPlay) + "pass 3\n" + kClickExit);
  ASSERT_NO_FATAL_FAILURE(StartReplay(recording));
  ASSERT_TRUE(ShowsTheStartScreen()) << GameErrors();
  const std::string way = GetParam();
  if (way == "Escape") {
    MoveTo(320, 100);  // keys go to the window under the pointer
    Xdotool({"key", "Escape"});
  } else if (way == "CloseWindow") {
    CloseWindow(window_);
  } else if (way == "DestroyWindow") {  // by another program
    Xdotool({"windowclose", std::to_string(window_)});
  }
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "");
  EXPECT_EQ(FolderDifferences(start_.Path(), game_.Path()), "");
  EXPECT_TRUE(fs::is_empty(temp_));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplayStopped,
                         testing::Values("Escape", "CloseWindow", "DestroyWindow"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

// The processor time a process has used so far, from /proc/PID/stat.
double ProcessorSeconds(pid_t pid) {
  const std::string stat = ReadFileText("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) in >> field;  // up to utime, the 14th
  long long user = 0, system = 0;
  in >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The polls a "pass" passes over sleep on a still screen as the window did when the game was
// played, instead of turning as fast as the processor goes; Esc still ends the replay at once.
// A loaded machine only gives the replay less processor time, never more.
TEST_F(WindowReplay, PassesOverStillPollsAtTheWindowsPaceWithoutSpinning) {
  const std::string recording = scratch_ / "still.txt";
  {
    std::ofstream out(recording);
    for (int i = 0; i < 1000; ++i) out << "pass " << platform::replay::kMostPasses << "\n";
    out << kClickExit;
  }
  ASSERT_NO_FATAL_FAILURE(StartReplay(recording));
  ASSERT_TRUE(ShowsTheStartScreen()) << GameErrors();
  const double usedBefore = ProcessorSeconds(gamePid_);
  const auto from = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(3s);  // the stretch measured, not a wait for anything
  const double used = ProcessorSeconds(gamePid_) - usedBefore;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  EXPECT_LT(used, 0.2 * wall) << used << " s of processor time in " << wall << " s";
  MoveTo(320, 100);  // keys go to the window under the pointer
  Xdotool({"key", "Escape"});
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(FolderDifferences(start_.Path(), game_.Path()), "");
}

// A replay holds nothing: the player's game plays on its folder meanwhile. Its copy leaves out the
// file of a write in progress there, which a save of that game may rename away at any moment.
TEST_F(WindowReplay, HoldsNoFolderAndCopiesNoFileOfAWriteInProgress) {
  const std::string recording = Record("pass 3\nwait 600\n" + std::string(kClickExit));
  const Image start = HeadlessScreen("");
  std::string unfinished = platform::UnfinishedFileTemplate(StateFile().string());
  const int fd = ::mkstemp(unfinished.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_NO_FATAL_FAILURE(StartReplay(recording));
  const Rect arrow{320 / 2, 100, platform::desktop::kArrowWidth + 1,
                   platform::desktop::kArrowHeight + 1};
  ASSERT_TRUE(WaitUntil(
      [&] {
        return CompareWithScreen(Capture(window_), start, PixelShape::Tall, arrow).mismatches == 0;
      },
      30s))
      << GameErrors();
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(temp_)) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(FolderDifferences(copies[0], game_.Path()),
            fs::path(unfinished).filename().string() + " only in " + game_.Path().string() + "\n");

  const auto played = RunGame(game_.Path(), kClickPlay + std::string(kClickExit), scratch_.Path());
  EXPECT_EQ(played.exitStatus, 0) << played.standardError;
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_TRUE(fs::is_empty(temp_));
}

// Without --dir a recording that carries its start replays on a folder made from it alone, and one
// made before recordings carried a start on a copy of the player's folder, completed there as a
// first start would complete it: either way a player's folder that is not there yet is not made,
// and one that is stays as it is.
TEST_F(WindowReplay, NeverMakesOrChangesThePlayersFolder) {
  const std::string recording = Record("pass\nclick left 20 8\npass\n" + std::string(kClickExit));
  std::string withoutStart;  // as a recording of an earlier version
  {
    std::istringstream in(ReadFileText(recording));
    for (std::string line; std::getline(in, line);) {
      if (LinesStartingWith(line, {"version", "data", "start", "bytes"}) == 0) {
        withoutStart += line + "\n";
      }
    }
  }
  const std::string earlier = scratch_ / "earlier.txt";
  std::ofstream(earlier) << withoutStart;
  TempFolder home;
  const fs::path players = home.Path() / ".local/share/korvell";
  const std::vector<std::string> player = {"TMPDIR=" + temp_.string(),
                                           "HOME=" + home.Path().string(), "XDG_DATA_HOME="};
  fs::create_directory(temp_);
  StartProgram(KORVELL_DESKTOP_PATH, {"--replay", earlier}, player);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors().rfind("korvell: there is no game folder " + players.string() +
                                   " yet: the replay plays on a first-install game folder\n",
                               0),
            0u)
      << GameErrors();
  StartProgram(KORVELL_DESKTOP_PATH, {"--replay", recording}, player);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "");  // the start it carries is all it needs
  EXPECT_TRUE(fs::is_empty(home.Path()));
  EXPECT_TRUE(fs::is_empty(temp_));

  fs::create_directories(players);
  fs::copy_file(StateFile(), players / "jackpot.odf");
  const auto before = ReadFileBytes(players / "jackpot.odf");
  for (const std::string& file : {earlier, recording}) {
    StartProgram(KORVELL_DESKTOP_PATH, {"--replay", file}, player);
    EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
    EXPECT_EQ(ReadFileBytes(players / "jackpot.odf"), before);  // the replay's bet was saved
    EXPECT_EQ(std::distance(fs::directory_iterator(players), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

TEST_F(WindowReplay, AFolderThatDiffersFromTheRecordedOneIsSaidBeforeTheReplay) {
  const std::string recording = Record("pass\n" + std::string(kClickExit));
  auto bytes = ReadFileBytes(StateFile());
  bytes[130] ^= 1;
  WriteFileBytes(StateFile(), bytes);
  fs::remove_all(start_.Path());
  fs::copy(game_.Path(), start_.Path());
  ASSERT_NO_FATAL_FAILURE(StartReplay(recording, false));
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "korvell: the game folder " + game_.Path().string() +
                              " is not as this recording began: jackpot.odf differs; the replay "
                              "will not show the game that was recorded\n");
  EXPECT_EQ(FolderDifferences(start_.Path(), game_.Path()), "");
}

// A recording is read whole before the window opens: a bad or cut line is refused by its number.
TEST(DesktopReplayOfABadRecording, IsRefusedWithTheLineNumber) {
  TempFolder game, before, scratch;
  MakeGameFolder(game.Path());
  fs::copy(game.Path(), before.Path());
  const std::pair<std::string, std::string> cases[] = {
      {"pass\nclick left 20 8\nbogus 1\n", ":3: "},
      {"pass\nclick left 20 8\nclick left 5", ":3: the line is cut off (no line end)"},
      {"# sent\ndigest /etc/passwd 1 0\n", ":2: digest: /etc/passwd is not a file name"},
      {"pass 4000000000\n", ":1: pass: 4000000000 is too large"},
  };
  for (const auto& [text, said] : cases) {
    const std::string file = scratch / "bad.txt";
    std::ofstream(file) << text;
    const auto r = RunCommand({"/usr/bin/env", "-u", "DISPLAY", KORVELL_DESKTOP_PATH, "--dir",
                               game.Path().string(), "--replay", file});
    EXPECT_EQ(r.exitStatus, 2) << text;
    EXPECT_EQ(r.standardError.rfind("korvell: " + file + said, 0), 0u) << r.standardError;
  }
  EXPECT_EQ(FolderDifferences(before.Path(), game.Path()), "");
}

}  // namespace
