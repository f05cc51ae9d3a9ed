// Files of the game folder, record files with sharing modes, the failures, and starting programs.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/program.h"
#include "tests/support/platform_errors.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::ErrorNumberOf;

namespace fs = std::filesystem;
using platform::Access;
using testing_support::TempFolder;

// Each test gets a fresh temporary folder that stands as the platform's game folder. That setting
// belongs to the platform and outlives the fixture, so TearDown points it back at "." while
// folder_ still exists.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetGameFolder(folder_.Path().string()); }
  void TearDown() override { platform::SetGameFolder("."); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are on file before
  // the next platform call looks for them. A second Write to the same name replaces the content.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  TempFolder folder_;
};

TEST_F(Files, NamesAreMatchedWithoutRegardToLetterCase) {
  Write("DOWNup.but", "x");
  Write("Fonts.FON", "f");
  EXPECT_EQ(platform::ReadWholeFile("downup.BUT"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(platform::ReadWholeFile("DOWNUP.but"), std::vector<uint8_t>{'x'});
  // The answer is the name as the folder spells it, not in the pattern's case. No match gives
  // nullopt, whereas reading a missing name raises an error.
  EXPECT_EQ(platform::FirstFileMatching("*.fon"), "Fonts.FON");
  EXPECT_EQ(platform::FirstFileMatching("*.xyz"), std::nullopt);
  EXPECT_EQ(ErrorNumberOf([] { platform::ReadWholeFile("missing.but"); }), platform::kFileNotFound);
}

TEST_F(Files, AnExactMatchIsPreferredAndNewFilesAreSeen) {
  // The two names differ only in case, so this test needs a file system that keeps them apart.
  Write("a.but", "lower");
  Write("A.BUT", "upper");
  EXPECT_EQ(platform::ReadWholeFile("A.BUT").size(), 5u);
  // Both files hold five bytes; the first letter is what tells "lower" from "upper".
  EXPECT_EQ(platform::ReadWholeFile("a.but")[0], 'l');
  Write("late.but", "z");  // the folder changed since the last listing
  // The case differs from the file's, so the name can only be found through a listing that already
  // includes late.but.
  EXPECT_EQ(platform::ReadWholeFile("LATE.but"), std::vector<uint8_t>{'z'});
}

TEST_F(Files, NamesThatLeaveTheFolderAreBadFileNames) {
  Write("x", "1");
  // x does exist in the folder, so a refusal comes from the form of the name and not from a
  // missing file. A subfolder is refused as well as the way out, and a backslash counts as a
  // separator although Linux allows it in a name.
  for (const char* bad : {"../x", "/etc/passwd", "sub/x", "..\\x", "..", "."}) {
    EXPECT_EQ(ErrorNumberOf([&] { platform::ReadWholeFile(bad); }), platform::kBadFileName) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { platform::OpenRecordFile(1, bad, Access::Read); }),
              platform::kBadFileName)
        << bad;
  }
}

TEST_F(Files, RecordsReadAndWriteOnlyTheValueBytes) {
  // Three records of 128 bytes, filled with 0x55 so that a byte changed by mistake shows up.
  std::string file(3 * 128, '\x55');
  Write("state.odf", file);
  // Opening for writing keeps the content: the file must still be 384 bytes long after the close.
  platform::OpenRecordFile(1, "STATE.ODF", Access::Write);
  const std::array<uint8_t, 4> value = {1, 2, 3, 4};
  // Records count from 1, so record 2 starts at (2 - 1) * 128 = 128 and the four bytes land at 128
  // to 131.
  platform::PutRecord(1, 2, value);
  platform::CloseFile(1);
  const auto bytes = testing_support::ReadFileBytes(folder_.Path() / "state.odf");
  ASSERT_EQ(bytes.size(), 3u * 128u);
  // Byte 127 ends record 1 and byte 132 is the first after the value. Both keep 0x55, so the write
  // neither starts early nor pads the rest of the record.
  EXPECT_EQ(bytes[127], 0x55);
  EXPECT_EQ(bytes[128], 1);
  EXPECT_EQ(bytes[131], 4);
  EXPECT_EQ(bytes[132], 0x55);

  platform::OpenRecordFile(1, "state.odf", Access::Read);
  std::array<uint8_t, 4> back{};
  platform::GetRecord(1, 2, back);
  EXPECT_EQ(back, value);
  std::array<uint8_t, 8> past{};
  // Record 4 would start at 3 * 128 = 384, exactly the file's length, so there is nothing to read.
  EXPECT_EQ(ErrorNumberOf([&] { platform::GetRecord(1, 4, past); }), platform::kInputPastEnd);
  // The failed read leaves number 1 open, so it still has to be closed here.
  platform::CloseFile(1);
}

TEST_F(Files, OpeningsNeverCreateAFile) {
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "none.odf", Access::Read); }),
            platform::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "none.odf", Access::Write); }),
            platform::kFileNotFound);
  // A refused opening must not leave an empty file behind, even one that asked to write.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "none.odf"));
}

TEST_F(Files, AReaderAndAWriterDenyEachOther) {
  Write("state.odf", std::string(128, '\0'));
  platform::OpenRecordFile(1, "state.odf", Access::Read);
  platform::OpenRecordFile(2, "state.odf", Access::Read);  // readers share
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(3, "state.odf", Access::Write); }),
            platform::kPermissionDenied);
  // Both readers have to close before the writer is let in. The denial holds between file numbers
  // of one process, not just between processes.
  platform::CloseFile(1);
  platform::CloseFile(2);
  platform::OpenRecordFile(3, "state.odf", Access::Write);
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "state.odf", Access::Read); }),
            platform::kPermissionDenied);
  platform::CloseAllFiles();
  // This opening succeeds only if CloseAllFiles has released the writer on number 3.
  platform::OpenRecordFile(1, "state.odf", Access::Read);
  platform::CloseAllFiles();
}

TEST_F(Files, AWriteProtectedFileIsRefusedWithItsName) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes to any file";
  Write("state.odf", std::string(128, '\0'));
  ::chmod((folder_ / "state.odf").c_str(), 0444);
  // Caught by hand because the message is checked as well as the number; it carries the bare file
  // name without the folder.
  try {
    platform::OpenRecordFile(1, "state.odf", Access::Write);
    FAIL();
  } catch (const platform::PlatformError& e) {
    EXPECT_EQ(e.Number(), platform::kPermissionDenied);
    EXPECT_STREQ(e.what(), "Permission denied: state.odf");
  }
}

// Only regular files are opened: a FIFO would hold the opening forever, a device or a folder
// gives no file's bytes.
TEST_F(Files, WhatIsNotARegularFileIsRefusedWithItsName) {
  ASSERT_EQ(::mkfifo((folder_ / "fifo.odf").c_str(), 0644), 0);
  fs::create_directory(folder_.Path() / "folder.odf");
  // The link is followed and its target judged: /dev/null is a character device, so the name is
  // refused although it sits in the game folder.
  fs::create_symlink("/dev/null", folder_.Path() / "device.odf");
  for (const char* name : {"fifo.odf", "folder.odf", "device.odf"}) {
    SCOPED_TRACE(name);
    // Three ways of opening for each of three names. The lambdas take name by reference, so the
    // list is built anew inside the loop.
    for (const auto& open : std::vector<std::function<void()>>{
             [&] { platform::ReadWholeFile(name); },
             [&] { platform::OpenRecordFile(1, name, Access::Read); },
             [&] { platform::OpenRecordFile(1, name, Access::Write); }}) {
      try {
        open();
        // Reached only when the opening wrongly succeeds; closing frees number 1 so that the next
        // case is judged on its own.
        platform::CloseAllFiles();
        ADD_FAILURE() << "opened";
      } catch (const platform::PlatformError& e) {
        EXPECT_EQ(e.Number(), platform::kBadFileMode);
        EXPECT_EQ(std::string(e.what()),
                  std::string("Bad file mode: ") + name + " is not a plain file");
      }
    }
  }
}

// A file larger than its kind can be is refused before anything of it is read.
TEST_F(Files, ARecordFileLargerThanItsBoundIsRefusedWithItsSize) {
  Write("big.odf", std::string(300, 'b'));
  for (const Access access : {Access::Read, Access::Write}) {
    try {
      // The last argument is the bound in bytes: 300 is over 256, whichever access is asked for.
      platform::OpenRecordFile(1, "big.odf", access, 256);
      platform::CloseAllFiles();
      ADD_FAILURE() << "opened";
    } catch (const platform::PlatformError& e) {
      EXPECT_EQ(e.Number(), platform::kBadFileMode);
      EXPECT_EQ(std::string(e.what()),
                "big.odf is 300 bytes, more than such a file can be (at most 256)");
    }
  }
  // The bound itself is allowed: 300 bytes open under a bound of 300.
  platform::OpenRecordFile(1, "big.odf", Access::Read, 300);
  platform::CloseFile(1);
}

TEST_F(Files, AMissingGameFolderIsPathNotFoundWithItsName) {
  const std::string missing = folder_ / "gone";
  // Setting a missing folder is accepted; the error comes at the first use. Even the pattern
  // search throws here, though in an existing folder it answers nullopt when nothing matches.
  platform::SetGameFolder(missing);
  for (const auto& use : std::vector<std::function<void()>>{
           [] { platform::ReadWholeFile("jackpot.odf"); },
           [] { platform::OpenRecordFile(1, "jackpot.odf", Access::Read); },
           [] { platform::FirstFileMatching("*.fon"); }}) {
    try {
      use();
      ADD_FAILURE() << "went on";
    } catch (const platform::PlatformError& e) {
      EXPECT_EQ(std::string(e.what()), "Path not found: " + missing);
    }
  }
}

// The installed game: the player's folder first, then the game's own read-only data folder.
class FilesWithDataFolder : public Files {
 protected:
  // The base class sets the game folder first, and TearDown undoes the two settings in reverse
  // order. Both are platform state that would otherwise reach later tests.
  void SetUp() override {
    Files::SetUp();
    platform::SetDataFolder(data_.Path().string());
  }
  void TearDown() override {
    platform::SetDataFolder("");
    Files::TearDown();
  }
  void WriteData(const std::string& name, const std::string& bytes) {
    std::ofstream(data_ / name, std::ios::binary) << bytes;
  }
  TempFolder data_;
};

TEST_F(FilesWithDataFolder, APlayersFileWinsInAnyCaseAndTheDataFolderFillsIn) {
  WriteData("plcard1.scr", "game's");
  WriteData("upup.but", "game's");
  // The data folder has the exact spelling asked for below, yet the player's file wins: the order
  // of folders counts before the exactness of the case.
  Write("PLCARD1.SCR", "player's");
  EXPECT_EQ(platform::ReadWholeFile("plcard1.scr"),
            std::vector<uint8_t>({'p', 'l', 'a', 'y', 'e', 'r', '\'', 's'}));
  // Four bytes from offset 0 of "game's".
  EXPECT_EQ(platform::ReadFilePart("upup.BUT", 0, 4), std::vector<uint8_t>({'g', 'a', 'm', 'e'}));
  // The path found has the spelling on disk, not the one asked for.
  EXPECT_EQ(platform::FindFile("UPUP.but"), data_ / "upup.but");
  EXPECT_EQ(platform::IdentifyFile("upup.but")->size, 6u);
  EXPECT_EQ(ErrorNumberOf([] { platform::ReadWholeFile("none.but"); }), platform::kFileNotFound);
  Write("upup.but", "p");  // a picture of the player's, put in while the game runs
  EXPECT_EQ(platform::ReadWholeFile("upup.but"), std::vector<uint8_t>{'p'});
}

TEST_F(FilesWithDataFolder, AFontLibraryOfThePlayersHidesTheGamesOwn) {
  WriteData("korvell.fon", "g");
  EXPECT_EQ(platform::FirstFileMatching("*.FON"), "korvell.fon");
  // The name from the search has no folder, and reading it goes through the same two folders to
  // reach the same file.
  EXPECT_EQ(platform::ReadWholeFile("korvell.fon"), std::vector<uint8_t>{'g'});
  Write("zz-mine.fon", "p");  // later in name order than the game's, and still first
  EXPECT_EQ(platform::FirstFileMatching("*.FON"), "zz-mine.fon");
  EXPECT_EQ(platform::ReadWholeFile("zz-mine.fon"), std::vector<uint8_t>{'p'});
}

TEST_F(FilesWithDataFolder, TheStateFileIsNeverTakenFromTheDataFolder) {
  // The file would do as a record file, so the refusal comes from where it lies: record files are
  // looked for in the game folder alone.
  WriteData("jackpot.odf", std::string(128, '\0'));
  for (const Access access : {Access::Read, Access::Write}) {
    EXPECT_EQ(ErrorNumberOf([&] { platform::OpenRecordFile(1, "jackpot.odf", access); }),
              platform::kFileNotFound);
  }
}

TEST_F(FilesWithDataFolder, AMissingDataFolderHoldsNothingButAMissingGameFolderFails) {
  platform::SetDataFolder(folder_ / "gone");
  EXPECT_EQ(ErrorNumberOf([] { platform::ReadWholeFile("upup.but"); }), platform::kFileNotFound);
  EXPECT_EQ(platform::FirstFileMatching("*.fon"), std::nullopt);
  // The data folder could now answer the read, but a missing game folder is an error before that.
  WriteData("upup.but", "g");
  platform::SetDataFolder(data_.Path().string());
  platform::SetGameFolder(folder_ / "gone");
  EXPECT_EQ(ErrorNumberOf([] { platform::ReadWholeFile("upup.but"); }), platform::kPathNotFound);
}

// A file written whole goes first to a fresh file beside it; what a kill leaves of one is told by
// its name, for the game's own files only.
TEST(FileBesideAWrite, IsToldByItsNameAloneForTheGamesOwnFiles) {
  TempFolder folder;
  platform::SetOwnFileNames({"jackpot.odf", "korvell.fon"});
  for (const std::string& target : {folder / "jackpot.odf", std::string("korvell.fon")}) {
    // Not const, because mkstemp writes the chosen letters into the string itself.
    std::string name = platform::UnfinishedFileTemplate(target);
    // A bare target gives a bare template; without the folder put before it, the file would be
    // made in the working directory.
    if (target.find('/') == std::string::npos) name = folder / name;
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
    EXPECT_EQ(fs::path(name).parent_path(), folder.Path());
    EXPECT_TRUE(platform::IsUnfinishedFileName(fs::path(name).filename().string())) << name;
  }
  // The own name is matched in any letter case; the ending is six letters or digits.
  EXPECT_TRUE(platform::IsUnfinishedFileName(".KORVELL.FON.Ab12cd"));
  // The near misses lack the leading dot, the own name or the dot before the ending, have five or
  // seven characters there, hold an underscore or carry a further extension. Names such as
  // .bashrc.backup have the right shape, since "backup" is six letters, but are not the game's
  // own.
  for (const char* name :
       {"jackpot.odf", "jackpot.odf.Ab12cd", ".jackpot.odf.Ab12c", ".jackpot.odf.Ab12cde",
        ".jackpot.odf.Ab_2cd", ".jackpot.odf-Ab12cd", "..Ab12cd", ".Ab12cd",
        ".jackpot.odf.Ab12cd.png", "", ".notes.txt.abc123", ".bashrc.backup", ".upup.but.Ab12cd"}) {
    EXPECT_FALSE(platform::IsUnfinishedFileName(name)) << name;
  }
  // With no own names listed, even a well-formed name is not recognised. This also clears the list
  // for later tests.
  platform::SetOwnFileNames({});
  EXPECT_FALSE(platform::IsUnfinishedFileName(".jackpot.odf.Ab12cd"));
}

// The name beside a write fits the folder however long the file's name is.
TEST(FileBesideAWrite, ALongNameIsWrittenWhole) {
  TempFolder folder;
  // Linux allows 255 bytes in a name, and two dots with six characters add 8. So 247 just fits
  // (255), 248 is one over (256), and 255 is the longest target there can be.
  for (const std::size_t length : {247u, 248u, 255u}) {
    const std::string name(length, 'n');
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(platform::PutWholeFile(folder / name, bytes, 0644))
        << length << ": " << std::strerror(errno);
    EXPECT_EQ(testing_support::ReadFileBytes(folder / name), bytes);
    EXPECT_LE(fs::path(platform::UnfinishedFileTemplate(name)).filename().string().size(), 255u);
  }
  // One file for each of the three lengths, so no unfinished file was left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

TEST(Programs, OnlyTheGameItselfCanBeStarted) {
  platform::ProgramIdentity game;
  game.programFile = "KORVELL.exe";
  platform::SetProgramIdentity(game);
  // A restart is reported by an exception, so RunProgram does not return to its caller.
  EXPECT_THROW(platform::RunProgram("KORVELL.exe"), platform::ProgramRestarted);
  EXPECT_THROW(platform::RunProgram("korvell.EXE"), platform::ProgramRestarted);
  EXPECT_EQ(ErrorNumberOf([] { platform::RunProgram("other.exe"); }), platform::kFileNotFound);
  // Ending is an exception too, which lets the test process go on.
  EXPECT_THROW(platform::EndProgram(), platform::ProgramEnded);
}

}  // namespace
