// The headless driver's command line and script errors.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/game_fixture.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::RunCommand;
using testing_support::RunGame;
using testing_support::TempFolder;

TEST(HeadlessDriver, BadCommandLineExitsWithTwo) {
  EXPECT_EQ(RunCommand({KORVELL_HEADLESS_PATH, "--bogus", "x"}).exitStatus, 2);
  EXPECT_EQ(RunCommand({KORVELL_HEADLESS_PATH, "--clock", "noon"}).exitStatus, 2);
  EXPECT_EQ(RunCommand({KORVELL_HEADLESS_PATH, "--dir"}).exitStatus, 2);
}

TEST(HeadlessDriver, BadScriptLineStopsBeforeTheGameStartsWithItsLineNumber) {
  TempFolder empty;  // no state file: the game would fail with status 1 if it started
  const auto r = RunGame(empty.Path(), "pass\n# fine\nclick middle 10 10\n", empty.Path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.standardError.find(":3:"), std::string::npos) << r.standardError;
}

TEST(HeadlessDriver, MissingStateFileIsFileNotFoundAndCreatesNothing) {
  TempFolder empty;
  const auto r = RunGame(empty.Path(), "", empty.Path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.standardError.find("File not found"), std::string::npos) << r.standardError;
  EXPECT_FALSE(std::filesystem::exists(empty.Path() / "jackpot.odf"));
}

TEST(HeadlessDriver, AMissingGameFolderIsSaidAsSuch) {
  TempFolder scratch;
  const std::string missing = scratch / "no-such-folder";
  const auto r = RunCommand({KORVELL_HEADLESS_PATH, "--dir", missing});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.standardError, "korvell-headless: Path not found: " + missing + "\n");
}

// An output that cannot be written ends the run with its name, the reason and status 1; the
// notes and the WAV are made before the game starts, so the game does not run at all.
struct UnwritableOutput {
  const char* what;
  std::vector<std::string> options;  // "MISSING" stands for a file in a missing folder
  std::string script;
};

TEST(HeadlessDriver, AnOutputThatCannotBeWrittenFailsWithItsNameAndReason) {
  const UnwritableOutput cases[] = {
      {"notes", {"--notes", "MISSING"}, testing_support::kClickExit},
      {"wav", {"--wav", "MISSING"}, testing_support::kClickExit},
      {"screenshot", {}, std::string("screenshot none/out.png\n") + testing_support::kClickExit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::GameFolder g;
    const std::string missing = g.shots / "none/out.png";
    const auto before = testing_support::ReadFileBytes(g.State());
    const std::string scriptFile = g.shots / "script.txt";
    std::ofstream(scriptFile) << "click left 20 10\npass\n" << c.script;  // a bet change, then
    std::vector<std::string> argv = {KORVELL_HEADLESS_PATH, "--dir", g.dir.Path().string(),
                                     "--script", scriptFile};
    for (const auto& o : c.options) argv.push_back(o == "MISSING" ? missing : o);
    const auto r = RunCommand(argv, g.shots.Path());  // screenshots are taken from there
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError,
              "korvell-headless: cannot write " + missing + ": No such file or directory\n");
    EXPECT_EQ(testing_support::ReadFileBytes(g.State()), before);  // the exit lamp never came
  }
}

// An editor may begin the file with a UTF-8 byte-order mark: the script runs as it shows.
TEST(HeadlessDriver, AScriptThatBeginsWithAByteOrderMarkRuns) {
  testing_support::GameFolder g;
  const auto before = testing_support::ReadFileBytes(g.State());
  const auto r =
      g.Run(std::string("\xEF\xBB\xBF") + "click left 20 10\npass\n" + testing_support::kClickExit);
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  EXPECT_NE(testing_support::ReadFileBytes(g.State()), before);  // the bet changed and was saved
}

}  // namespace
