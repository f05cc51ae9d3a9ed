// Every save of the state file is all or nothing: killed, or failing with a full disk or a
// write-protected folder, at any call that changes a file, it leaves the old state or the new.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "colour/colour_mixing.h"
#include "game/game_state.h"
#include "game/load_and_save.h"
#include "platform/error.h"
#include "platform/files.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/platform_errors.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::Money;
using testing_support::Failure;
using testing_support::FailureOf;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

struct Save {
  const char* name;
  std::function<void()> run;
};

// The saves the game makes, each from a state that differs from the file in every record it
// writes.
std::vector<Save> Saves() {
  auto newGame = [] {
    korvell::ResetGameState();
    korvell::game.Jackpot = Money::FromWhole(4321);
    korvell::game.Bankroll = Money::FromWhole(77);
    korvell::game.BetPerCard = Money::FromWhole(1);
    for (int k = 1; k <= 4; ++k) korvell::game.CardOn[k] = k % 2 == 0 ? -1.0f : 0.0f;
    for (int n = 1; n <= 24; ++n) korvell::game.CardDigit[n] = static_cast<float>((n * 7) % 10);
  };
  return {
      {"LampExit",
       [=] {
         newGame();
         korvell::SaveMoneyFlagsAndDigits();
       }},
      {"Escape",
       [=] {
         newGame();
         korvell::SaveMoneyAndFlags();
       }},
      {"ColourChanger",
       [] {
         hvnclr13::mixing.SelectedAttribute = Money::FromWhole(71);
         hvnclr13::mixing.MixColour = Money::FromWhole(1 + 256 * 2 + 65536 * 3);
         hvnclr13::mixing.MixRed = Money::FromWhole(1);
         hvnclr13::mixing.MixGreen = Money::FromWhole(2);
         hvnclr13::mixing.MixBlue = Money::FromWhole(3);
         hvnclr13::SaveColourEntry();
       }},
  };
}

class StateSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::MakeGameFolder(folder_.Path());
    old_ = ReadFileBytes(State());
    platform::SetGameFolder(folder_.Path().string());
  }
  void TearDown() override {
    platform::FailFileChangeForTesting(0, 0);
    platform::SetGameFolder(".");
  }
  fs::path State() const { return folder_.Path() / "jackpot.odf"; }
  // What the save writes, and how many calls that change a file it makes.
  std::vector<uint8_t> NewState(const Save& save, int& changes) {
    WriteFileBytes(State(), old_);
    platform::FailFileChangeForTesting(0, 0);
    save.run();
    changes = platform::FileChangesForTesting();
    auto bytes = ReadFileBytes(State());
    WriteFileBytes(State(), old_);
    return bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  TempFolder folder_;
  std::vector<uint8_t> old_;
};

TEST_F(StateSaves, AKillAtAnyChangeLeavesTheOldStateOrTheNew) {
  ::testing::FLAGS_gtest_death_test_style = "fast";  // the child goes on from the folder made here
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.name);
    int changes = 0;
    const auto fresh = NewState(save, changes);
    ASSERT_NE(fresh, old_);
    ASSERT_EQ(fresh.size(), old_.size());
    ASSERT_GE(changes, 4);
    int sawOld = 0, sawNew = 0;
    for (int k = 1; k <= changes; ++k) {
      SCOPED_TRACE("killed at change " + std::to_string(k));
      WriteFileBytes(State(), old_);
      EXPECT_EXIT(
          {
            platform::FailFileChangeForTesting(k, 0);
            save.run();
          },
          ::testing::ExitedWithCode(platform::kKilledAtFileChange), "");
      const auto after = ReadFileBytes(State());
      EXPECT_TRUE(after == old_ || after == fresh);
      sawOld += after == old_;
      sawNew += after == fresh;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);  // killed after the rename, at the folder's sync
    // Whatever a kill left behind, the next save lands whole.
    WriteFileBytes(State(), old_);
    platform::FailFileChangeForTesting(0, 0);
    save.run();
    EXPECT_EQ(ReadFileBytes(State()), fresh);
  }
}

// Each kill leaves the file it was writing beside the state file. The next start of the game
// removes every one of them, and nothing else: not a file, a folder or a link that only looks
// alike. A recording begun there names none of them.
TEST_F(StateSaves, WhatKillsLeaveBesideTheFileTheNextStartRemoves) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  const auto namesBefore = Names();
  int kills = 0;
  for (const Save& save : Saves()) {
    int changes = 0;
    NewState(save, changes);
    for (int k = 1; k <= changes; ++k, ++kills) {
      EXPECT_EXIT(
          {
            platform::FailFileChangeForTesting(k, 0);
            save.run();
          },
          ::testing::ExitedWithCode(platform::kKilledAtFileChange), "");
    }
  }
  std::vector<std::string> left;
  for (const std::string& name : Names()) {
    if (!std::binary_search(namesBefore.begin(), namesBefore.end(), name)) left.push_back(name);
  }
  // Killed before the file is made, or after it is renamed, a kill leaves nothing.
  ASSERT_GT(left.size(), 0u);
  EXPECT_LT(left.size(), static_cast<std::size_t>(kills));
  for (const std::string& name : left) {
    EXPECT_TRUE(name.starts_with(".jackpot.odf.") && name.size() == 19) << name;
  }

  const std::vector<std::string> alike = {
      "jackpot.odf.Ab12cd",  ".jackpot.odf.Ab12c", ".jackpot.odf.Ab12cde",
      ".jackpot.odf.Ab-2cd", "..Ab12cd",           ".jackpot.odf.Ab12cd.png"};
  for (const std::string& name : alike) WriteFileBytes(folder_ / name, {1});
  fs::create_directory(folder_ / ".cards.Ab12cd");
  fs::create_symlink("jackpot.odf", folder_ / ".link.Ab12cd");
  const std::string recording = folder_ / "recording.txt";
  const auto r = testing_support::RunCommand(
      {KORVELL_HEADLESS_PATH, "--dir", folder_.Path().string(), "--record", recording});
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  std::vector<std::string> expected = namesBefore;
  expected.insert(expected.end(), alike.begin(), alike.end());
  expected.insert(expected.end(), {".cards.Ab12cd", ".link.Ab12cd", "recording.txt"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  const std::string header = testing_support::ReadFileText(recording);
  for (const std::string& name : left) EXPECT_EQ(header.find(name), std::string::npos) << name;
}

struct Fault {
  int error;
  int number;  // the platform error the save ends with
};

TEST_F(StateSaves, AFailingChangeLeavesTheOldFileWholeAndSaysWhy) {
  const Fault faults[] = {{ENOSPC, platform::kDiskFull},
                          {EDQUOT, platform::kDiskFull},
                          {EROFS, platform::kPermissionDenied},
                          {EACCES, platform::kPermissionDenied}};
  const auto namesBefore = Names();
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.name);
    int changes = 0;
    const auto fresh = NewState(save, changes);
    for (const Fault& fault : faults) {
      for (int k = 1; k <= changes; ++k) {
        SCOPED_TRACE("error " + std::to_string(fault.error) + " at change " + std::to_string(k));
        WriteFileBytes(State(), old_);
        platform::FailFileChangeForTesting(k, fault.error);
        const Failure f = FailureOf(save.run);
        EXPECT_EQ(f.number, fault.number);  // 0: the save went on
        EXPECT_EQ(f.fileName, "jackpot.odf");
        platform::CloseAllFiles();
        const auto after = ReadFileBytes(State());
        // Only the folder's sync comes after the new file is in place.
        EXPECT_TRUE(after == old_ || (k == changes && after == fresh));
        EXPECT_EQ(Names(), namesBefore);  // nothing left beside it
      }
    }
  }
}

TEST_F(StateSaves, KeepTheFileSizeAndItsPermissions) {
  ::chmod(State().c_str(), 0640);
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.name);
    save.run();
    struct stat s {};
    ASSERT_EQ(::stat(State().c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    EXPECT_EQ(static_cast<std::size_t>(s.st_size), old_.size());
  }
}

TEST_F(StateSaves, AWriteProtectedFolderKeepsTheOldFile) {
  ::chmod(folder_.Path().c_str(), 0555);
  const std::string probe = folder_ / "probe";
  if (FILE* f = std::fopen(probe.c_str(), "w")) {  // root writes anywhere
    std::fclose(f);
    ::unlink(probe.c_str());
    ::chmod(folder_.Path().c_str(), 0755);
    GTEST_SKIP() << "this user writes into a read-only folder";
  }
  for (const Save& save : Saves()) {
    SCOPED_TRACE(save.name);
    EXPECT_EQ(FailureOf(save.run).message, "Permission denied: jackpot.odf");
    platform::CloseAllFiles();
    EXPECT_EQ(ReadFileBytes(State()), old_);
  }
  ::chmod(folder_.Path().c_str(), 0755);
}

// A second game on the folder keeps out of a save: while the save holds the file, a reading
// opening is refused, and the file it meets afterwards is whole.
TEST_F(StateSaves, AReaderIsRefusedWhileASaveHoldsTheFile) {
  platform::BeginSave();
  state::OpenStateForWriting();
  state::WriteMoneyRecord(state::record::Bankroll, Money::FromWhole(9));
  state::CloseState();
  EXPECT_EQ(testing_support::ErrorNumberOf(
                [] { platform::OpenRecordFile(2, "jackpot.odf", platform::Access::Read); }),
            platform::kPermissionDenied);
  EXPECT_EQ(ReadFileBytes(State()), old_);  // nothing landed yet
  platform::FinishSave();
  EXPECT_EQ(testing_support::ReadMoneyRecord(State(), state::record::Bankroll),
            Money::FromWhole(9));
}

// Two games on one folder: a game started while the other is between the openings of its exit
// save stops at once with "Permission denied" and leaves the file alone; once the save has
// landed, a game starts and reads the whole new state.
TEST_F(StateSaves, ASecondGameStopsWhileTheFirstSavesAndFindsTheWholeSaveAfter) {
  korvell::ResetGameState();
  korvell::LoadState();
  korvell::game.Bankroll = Money::FromWhole(123);
  korvell::game.CardDigit[24] = 9;
  platform::BeginSave();
  korvell::SaveMoneyAndFlags();  // the digits' openings are still to come
  const auto refused = testing_support::RunGame(folder_.Path(), "", folder_.Path());
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.standardError, "korvell-headless: Permission denied: jackpot.odf\n");
  EXPECT_EQ(ReadFileBytes(State()), old_);
  korvell::SaveCardDigits();
  platform::FinishSave();

  const auto started = testing_support::RunGame(folder_.Path(), "", folder_.Path());
  EXPECT_EQ(started.exitStatus, 0) << started.standardError;
  EXPECT_EQ(testing_support::ReadMoneyRecord(State(), state::record::Bankroll),
            Money::FromWhole(123));
  EXPECT_EQ(testing_support::ReadSingleRecord(State(), state::record::CardDigit(24)), 9.0f);
}

}  // namespace
