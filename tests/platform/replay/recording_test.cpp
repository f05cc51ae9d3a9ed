// A recorded session replays to the same game: the same screen at every poll, the same notes
// and the same bytes in every file of the game folder, through every screen and way out; a
// recording cut short is a whole script up to its last written poll.
#include "platform/replay/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/replay/script.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::RunCommand;
using testing_support::TempFolder;

// The game folder, a copy of it as it was before the session, and the runs on each.
class Recording : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::MakeGameFolder(played_.Path());
    fs::copy(played_.Path(), replayed_.Path());
  }

  // korvell-headless on the folder with the script and the options; its outputs in scratch.
  testing_support::RunResult Run(const fs::path& folder, const std::string& script,
                                 const std::string& name, std::vector<std::string> options = {}) {
    const std::string scriptFile = scratch_ / (name + ".script");
    if (!script.empty()) std::ofstream(scriptFile) << script;
    std::vector<std::string> argv = {KORVELL_HEADLESS_PATH,
                                     "--dir",
                                     folder.string(),
                                     "--script",
                                     scriptFile,
                                     "--notes",
                                     scratch_ / (name + ".notes"),
                                     "--screens",
                                     scratch_ / (name + ".screens")};
    argv.insert(argv.end(), options.begin(), options.end());
    return RunCommand(argv);
  }

  // Plays the session with a recording, then replays the recording on the copy.
  void PlayAndReplay(const std::string& session) {
    const auto played = Run(played_.Path(), session, "played",
                            {"--clock", "43200", "--record", scratch_ / "recording.txt"});
    ASSERT_EQ(played.exitStatus, 0) << played.standardError;
    recording_ = ReadFileText(scratch_ / "recording.txt");
    const auto replayed = Run(replayed_.Path(), recording_, "replayed");
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.standardError;
    EXPECT_EQ(replayed.standardError, "");
  }

  std::string Output(const std::string& name) { return ReadFileText(scratch_ / name); }

  TempFolder played_, replayed_, scratch_;
  std::string recording_;
};

struct SessionCase {
  const char* name;
  std::string session;
};

class RecordedSession : public Recording, public testing::WithParamInterface<SessionCase> {};

TEST_P(RecordedSession, ReplaysToTheSameScreensNotesAndFiles) {
  PlayAndReplay(GetParam().session);
  EXPECT_EQ(Output("replayed.screens"), Output("played.screens"));
  EXPECT_EQ(Output("replayed.notes"), Output("played.notes"));
  EXPECT_EQ(testing_support::FolderDifferences(played_.Path(), replayed_.Path()), "");
}

using testing_support::kClickExit;
using testing_support::kRecordedSession;
INSTANTIATE_TEST_SUITE_P(
    Sessions, RecordedSession,
    testing::Values(SessionCase{"SoundOnLeftByTheFirstLamp",
                                std::string(kRecordedSession) + kClickExit},
                    SessionCase{"SoundOffLeftByTheFirstLamp",
                                "key s\npass\n" + std::string(kRecordedSession) + kClickExit},
                    SessionCase{"ClosedOnTheMainScreen", std::string(kRecordedSession) + "close\n"},
                    SessionCase{"ClosedOnThePayoffScreen", std::string(kRecordedSession) +
                                                               "click left 583 8\npass 3\nclose\n"},
                    SessionCase{"ClosedInTheColourChanger",
                                std::string(kRecordedSession) +
                                    "click right 548 10\npass\nclick left 560 50\npass\nclose\n"},
                    // A hide saves what closing saves and the game goes on; switched off after,
                    // the hide's save is all that stays.
                    SessionCase{"HiddenThenSwitchedOff",
                                std::string(kRecordedSession) +
                                    "click left 20 8\npass\nhide\npass\nclick left 20 8\npass\n"}),
    [](const testing::TestParamInfo<SessionCase>& p) { return std::string(p.param.name); });

TEST_F(Recording, WritesOnlyWhatChangedAndNamesTheFilesItBeganWith) {
  PlayAndReplay("pass 500\nclick left 20 8\npass 500\n" + std::string(kClickExit));
  // The still polls are counted, a click is one line with its place, and the clock is given
  // where input came and had moved (the bet's note took half a second).
  const std::string body =
      "\nclock 43200\npass 500\nclick left 20 8\npass 500\nclock 43200.5\nclick left 548 10\n";
  EXPECT_EQ(recording_.substr(recording_.size() - std::min(recording_.size(), body.size())), body)
      << recording_;
  EXPECT_NE(recording_.find("\ndigest jackpot.odf 25984 "), std::string::npos) << recording_;
}

TEST_F(Recording, AFolderThatDiffersFromTheRecordedOneIsSaidBeforeTheRun) {
  PlayAndReplay(kClickExit);
  fs::remove(replayed_.Path() / "qpon.but");
  auto bytes = testing_support::ReadFileBytes(replayed_.Path() / "jackpot.odf");
  bytes[130] ^= 1;
  testing_support::WriteFileBytes(replayed_.Path() / "jackpot.odf", bytes);
  const auto r = Run(replayed_.Path(), recording_, "again");
  EXPECT_NE(r.standardError.find("korvell-headless: the game folder is not as the recording "
                                 "began: jackpot.odf differs\n"),
            std::string::npos)
      << r.standardError;
  EXPECT_NE(r.standardError.find("began: qpon.but is missing\n"), std::string::npos)
      << r.standardError;
}

// A recording carries its start: replayed with nothing else, on a folder made from it (an empty
// --dir, or a temporary one), it shows the recorded screens and leaves the recorded files, and
// touches nothing of the folder it is run from.
TEST_F(Recording, ReplaysWithNothingElseToTheSameScreensAndFiles) {
  for (const fs::path& folder : {played_.Path(), replayed_.Path()}) {
    testing_support::WriteMoneyRecord(folder / "jackpot.odf", state::record::Bankroll,
                                      platform::Money::FromWhole(1234));  // a player's own
  }
  PlayAndReplay(std::string(kRecordedSession) + kClickExit);
  ASSERT_NE(recording_.find("\nstart jackpot.odf 25984 "), std::string::npos) << recording_;
  EXPECT_LT(recording_.size(), 16u * 1024);
  const fs::path fresh = scratch_ / "fresh";
  const auto r = Run(fresh, recording_, "fresh");
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  EXPECT_EQ(Output("fresh.screens"), Output("played.screens"));
  EXPECT_EQ(testing_support::FolderDifferences(played_.Path(), fresh), "");

  // Without --dir: a temporary folder, gone at the end; the folder it runs from is not read.
  TempFolder elsewhere, temporary;
  std::ofstream(elsewhere / "jackpot.odf") << "not a state file";
  std::ofstream(scratch_ / "recording.txt") << recording_;
  const auto again =
      RunCommand({"/usr/bin/env", "TMPDIR=" + temporary.Path().string(), KORVELL_HEADLESS_PATH,
                  "--script", scratch_ / "recording.txt", "--screens", scratch_ / "again.screens"},
                 elsewhere.Path());
  EXPECT_EQ(again.exitStatus, 0) << again.standardError;
  EXPECT_EQ(Output("again.screens"), Output("played.screens"));
  EXPECT_EQ(ReadFileText(elsewhere / "jackpot.odf"), "not a state file");
  EXPECT_TRUE(fs::is_empty(temporary.Path()));
}

// A recording made by another version says so before its replay, which goes on.
TEST_F(Recording, AnotherVersionIsSaidBeforeTheReplay) {
  PlayAndReplay("click left 20 8\npass\n" + std::string(kClickExit));
  const std::size_t at = recording_.find("\nversion ") + 1;
  ASSERT_NE(at, 0u) << recording_;
  const std::string other =
      recording_.substr(0, at) + "version 0.9\n" + recording_.substr(recording_.find('\n', at) + 1);
  const auto r = Run(scratch_ / "fresh", other, "other");
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError.rfind("korvell-headless: the replay may not show the game that was "
                                  "recorded: it was recorded with version 0.9 of the game, and "
                                  "this is ",
                                  0),
            0u)
      << r.standardError;
  EXPECT_EQ(testing_support::FolderDifferences(played_.Path(), scratch_ / "fresh"), "");
}

// A recording made before recordings carried their start replays as it did, on the folder given.
TEST_F(Recording, ARecordingWithoutItsStartReplaysOnTheFolderGiven) {
  PlayAndReplay(std::string(kRecordedSession) + kClickExit);
  std::string earlier;
  std::istringstream in(recording_);
  for (std::string line; std::getline(in, line);) {
    const std::string verb = line.substr(0, line.find(' '));
    if (verb != "version" && verb != "data" && verb != "start" && verb != "bytes") {
      earlier += line + "\n";
    }
  }
  fs::remove_all(replayed_.Path());
  fs::create_directory(replayed_.Path());
  testing_support::MakeGameFolder(replayed_.Path());
  const auto r = Run(replayed_.Path(), earlier, "earlier");
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Output("earlier.screens"), Output("played.screens"));
  EXPECT_EQ(testing_support::FolderDifferences(played_.Path(), replayed_.Path()), "");
}

// What a recording carries is a stranger's: a file the game does not read, bytes that are not
// what their line says, or more than a file may be, is refused by its line before the run.
TEST_F(Recording, AStartThatIsNotWhatItSaysIsRefusedByItsLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"start notes.txt 4 0\nbytes AAAAAA==\n",
       ":1: start: notes.txt is no file the game reads (a .odf, .but, .scr or .fon file)"},
      {"start .jackpot.odf 1 0\n", ":1: start: .jackpot.odf is not a file name of the game"},
      {"start ../jackpot.odf 1 0\n", ":1: start: ../jackpot.odf is not a file name of the game"},
      {"start jackpot.odf 2000000 0\n", ":1: start: 2000000 is too large"},
      {"# sent\nstart jackpot.odf 4 00000000\nbytes AAAAAA==\npass\n",
       ":2: start: jackpot.odf is not the 4 bytes and the CRC-32 its line says"},
      {"start jackpot.odf 2 41d912ff\nbytes AAAAAA==\n", ":2: start: jackpot.odf has more than"},
      {"bytes AAAAAA==\n", ":1: bytes follow no start line"},
      {"start upup.but 1 d202ef8d\nbytes AA==\nstart UPUP.BUT 1 d202ef8d\nbytes AA==\n",
       ":3: start: UPUP.BUT is carried twice"},
  };
  for (const auto& [text, said] : cases) {
    const fs::path fresh = scratch_ / "refused";
    const auto r = Run(fresh, text, "refused");
    EXPECT_EQ(r.exitStatus, 2) << text;
    EXPECT_NE(r.standardError.find(said), std::string::npos) << text << r.standardError;
    EXPECT_FALSE(fs::exists(fresh)) << text;
  }
}

// A file that may grow only so far stands for a full disk: the recording keeps its whole polls,
// the run says the recording stopped, and the recording replays what it holds. The limit lets
// the state file's saves through; the automatic plays (six clock reads each) outgrow it.
TEST_F(Recording, ARecordingCutShortByAFullDiskIsAWholeScriptUpToItsLastPoll) {
  const std::string session =
      "key s\npass\nkey a\npass 1000\nkey m\npass\n" + std::string(kClickExit);
  const std::string recordFile = scratch_ / "cut.txt";
  const std::string scriptFile = scratch_ / "session.script";
  std::ofstream(scriptFile) << session;
  const auto played = RunCommand(
      {"/bin/bash", "-c",
       "trap '' XFSZ; ulimit -f 40; exec \"$0\" --dir \"$1\" --script \"$2\" --clock 43200 "
       "--record \"$3\" --screens \"$4\"",
       KORVELL_HEADLESS_PATH, played_.Path().string(), scriptFile, recordFile,
       scratch_ / "played.screens"});
  EXPECT_EQ(played.exitStatus, 1);
  EXPECT_NE(played.standardError.find("cannot write " + recordFile + ": File too large"),
            std::string::npos)
      << played.standardError;

  const std::string cut = ReadFileText(recordFile);
  ASSERT_LE(cut.size(), 40u * 1024);
  ASSERT_GT(cut.size(), 39u * 1024);
  platform::replay::ScriptError error{};
  ASSERT_TRUE(platform::replay::CheckScript(cut, error, true))
      << "line " << error.line << ": " << error.message;

  const auto replayed = Run(replayed_.Path(), cut, "replayed");
  ASSERT_EQ(replayed.exitStatus, 0) << replayed.standardError;
  const std::string playedScreens = Output("played.screens");
  const std::string replayedScreens = Output("replayed.screens");
  ASSERT_GT(replayedScreens.size(), 1000u);
  // The replay ends at the poll after the last one written; up to there, the same screens.
  EXPECT_EQ(playedScreens.substr(0, replayedScreens.size()), replayedScreens);
}

// The file of a write in progress (or cut short) is no file of the game: where one is found when
// a recording begins (a program writes there that could not hold the folder), no digest line
// names it, and its replay would not miss it.
TEST(RecordingHeader, NamesNoFileOfAWriteInProgress) {
  TempFolder folder, scratch;
  testing_support::MakeGameFolder(folder.Path());
  std::string unfinished = platform::UnfinishedFileTemplate(folder / "jackpot.odf");
  const int fd = ::mkstemp(unfinished.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  platform::headless::HeadlessBackend backend({}, 0, scratch.Path().string());
  platform::UseBackend(backend);
  platform::SetGameFolder(folder.Path().string());
  platform::SetOwnFileNames({"jackpot.odf"});  // as the programs name the game's files
  std::string why;
  ASSERT_TRUE(platform::replay::StartRecording(scratch / "recording.txt", "1.0.0", why)) << why;
  platform::replay::StopRecording();
  platform::SetOwnFileNames({});
  platform::SetGameFolder(".");
  const std::string header = ReadFileText(scratch / "recording.txt");
  EXPECT_NE(header.find("\ndigest jackpot.odf "), std::string::npos) << header;
  EXPECT_EQ(header.find("\ndigest " + fs::path(unfinished).filename().string()), std::string::npos)
      << header;
}

// A recording kept in memory is bounded: the poll that would take it past its bytes is not written
// and it stops there, whole up to its last written poll, with the bound said.
TEST(RecordingBound, StopsAtTheLastWholePollWithinItsBytes) {
  TempFolder folder, scratch;
  testing_support::MakeGameFolder(folder.Path());
  std::string script;
  for (int i = 0; i < 400; ++i) script += "move " + std::to_string(i) + " 50\npass\n";
  platform::headless::HeadlessBackend backend({}, 0, scratch.Path().string());
  backend.ContinueWithScriptText(script);
  platform::UseBackend(backend);
  platform::SetGameFolder(folder.Path().string());
  std::string why;
  const fs::path file = scratch / "recording.txt";
  ASSERT_TRUE(platform::replay::StartRecording(file, "1.0.0", why)) << why;
  const auto header = fs::file_size(file);
  // The start it carries (the state file's bytes) and about a hundred polls.
  const std::size_t most = header + 1500;
  platform::replay::BoundRecording(most);
  for (int i = 0; i < 350; ++i) platform::PointerPosition();
  platform::replay::StopRecording();
  platform::SetGameFolder(".");
  const std::string bounded = ReadFileText(file);
  EXPECT_EQ(platform::replay::RecordingFailure(),
            "the recording has reached the most it keeps, " + std::to_string(most) + " bytes");
  EXPECT_LE(bounded.size(), most);
  EXPECT_GT(bounded.size(), most - 100);
  platform::replay::ScriptError error{};
  EXPECT_TRUE(platform::replay::CheckScript(bounded, error, true))
      << "line " << error.line << ": " << error.message;
  // Polls went on after the bound, unrecorded: the last one written is well before the last one.
  EXPECT_NE(bounded.find("\nmove 90 50\n"), std::string::npos);
  EXPECT_EQ(bounded.find("\nmove 349 50\n"), std::string::npos);
}

}  // namespace
