// The headless driver's command line and script errors.
#include <gtest/gtest.h>

#include "tests/support/program_runs.h"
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

}  // namespace
