// Files of the game folder, record files with sharing modes, the failures, and input scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/script.h"
#include "tests/support/platform_errors.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::ErrorNumberOf;

namespace fs = std::filesystem;
using platform::Access;
using testing_support::TempFolder;

// Gives each test an empty folder of its own as the game folder, so that a test sees only the
// files it wrote.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetGameFolder(folder_.Path().string()); }
  // The game folder is a setting of the whole program, so it is put back before a test that does
  // not use this fixture can run with it.
  void TearDown() override { platform::SetGameFolder("."); }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next step opens it. Binary mode keeps them as given.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  TempFolder folder_;
};

TEST_F(Files, NamesAreMatchedWithoutRegardToLetterCase) {
  Write("DOWNup.but", "x");
  Write("Fonts.FON", "f");
  EXPECT_EQ(platform::ReadWholeFile("downup.BUT"), std::vector<uint8_t>{'x'});
  EXPECT_EQ(platform::ReadWholeFile("DOWNUP.but"), std::vector<uint8_t>{'x'});
  // The pattern ignores letter case too, but the name comes back as the folder spells it.
  EXPECT_EQ(platform::FirstFileMatching("*.fon"), "Fonts.FON");
  // A search without a match is an ordinary answer, an empty optional, whereas reading a file that
  // is not there is an error.
  EXPECT_EQ(platform::FirstFileMatching("*.xyz"), std::nullopt);
  EXPECT_EQ(ErrorNumberOf([] { platform::ReadWholeFile("missing.but"); }), platform::kFileNotFound);
}

TEST_F(Files, AnExactMatchIsPreferredAndNewFilesAreSeen) {
  // The two names differ only in letter case, so this test needs a file system that keeps them as
  // two files.
  Write("a.but", "lower");
  Write("A.BUT", "upper");
  EXPECT_EQ(platform::ReadWholeFile("A.BUT").size(), 5u);
  EXPECT_EQ(platform::ReadWholeFile("a.but")[0], 'l');
  Write("late.but", "z");  // the folder changed since the last listing
  EXPECT_EQ(platform::ReadWholeFile("LATE.but"), std::vector<uint8_t>{'z'});
}

TEST_F(Files, NamesThatLeaveTheFolderAreBadFileNames) {
  // The file x does exist, so code that merely cut the folder part off a bad name would find it
  // and give no error.
  Write("x", "1");
  // A step up, an absolute path, a subfolder, a backslash as separator, and the two names that
  // stand for folders: each is refused as a name, before it matters whether such a file exists.
  for (const char* bad : {"../x", "/etc/passwd", "sub/x", "..\\x", "..", "."}) {
    EXPECT_EQ(ErrorNumberOf([&] { platform::ReadWholeFile(bad); }), platform::kBadFileName) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { platform::OpenRecordFile(1, bad, Access::Read); }),
              platform::kBadFileName)
        << bad;
  }
}

TEST_F(Files, RecordsReadAndWriteOnlyTheValueBytes) {
  // Three records of 128 bytes, filled with a byte that the written value does not contain, so
  // that every changed byte shows.
  std::string file(3 * 128, '\x55');
  Write("state.odf", file);
  platform::OpenRecordFile(1, "STATE.ODF", Access::Write);
  const std::array<uint8_t, 4> value = {1, 2, 3, 4};
  // Records count from 1, so record 2 begins at (2 - 1) * 128 = 128 and the four bytes go to 128
  // up to 131.
  platform::PutRecord(1, 2, value);
  platform::CloseFile(1);
  const auto bytes = testing_support::ReadFileBytes(folder_.Path() / "state.odf");
  ASSERT_EQ(bytes.size(), 3u * 128u);
  // Byte 127 ends record 1 and byte 132 is the first after the value. Both keep the filler, so a
  // write neither reaches back nor pads the record to its full length.
  EXPECT_EQ(bytes[127], 0x55);
  EXPECT_EQ(bytes[128], 1);
  EXPECT_EQ(bytes[131], 4);
  EXPECT_EQ(bytes[132], 0x55);

  platform::OpenRecordFile(1, "state.odf", Access::Read);
  std::array<uint8_t, 4> back{};
  platform::GetRecord(1, 2, back);
  EXPECT_EQ(back, value);
  std::array<uint8_t, 8> past{};
  // Record 4 would begin at 3 * 128 = 384, which is exactly the end of the file, so there is
  // nothing to read.
  EXPECT_EQ(ErrorNumberOf([&] { platform::GetRecord(1, 4, past); }), platform::kInputPastEnd);
  platform::CloseFile(1);
}

TEST_F(Files, OpeningsNeverCreateAFile) {
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "none.odf", Access::Read); }),
            platform::kFileNotFound);
  // Opening for writing needs an existing file just as reading does; the check on the folder below
  // makes sure that the failed attempt left nothing behind.
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "none.odf", Access::Write); }),
            platform::kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "none.odf"));
}

TEST_F(Files, AReaderAndAWriterDenyEachOther) {
  Write("state.odf", std::string(128, '\0'));
  platform::OpenRecordFile(1, "state.odf", Access::Read);
  platform::OpenRecordFile(2, "state.odf", Access::Read);  // readers share
  // A single open reader is enough to refuse a writer. The refusal must leave number 3 free,
  // because the same number is opened again below.
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(3, "state.odf", Access::Write); }),
            platform::kPermissionDenied);
  platform::CloseFile(1);
  platform::CloseFile(2);
  // Both readers had to be closed first. From here the roles are turned round: the open writer
  // keeps a reader out.
  platform::OpenRecordFile(3, "state.odf", Access::Write);
  EXPECT_EQ(ErrorNumberOf([] { platform::OpenRecordFile(1, "state.odf", Access::Read); }),
            platform::kPermissionDenied);
  platform::CloseAllFiles();
  // Succeeds only if closing all files has also ended the writer's hold on the file.
  platform::OpenRecordFile(1, "state.odf", Access::Read);
  platform::CloseAllFiles();
}

TEST_F(Files, AWriteProtectedFileIsRefusedWithItsName) {
  // The permission bits do not stop root, so the opening would succeed and the test would fail for
  // no fault of the code.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes to any file";
  Write("state.odf", std::string(128, '\0'));
  ::chmod((folder_ / "state.odf").c_str(), 0444);
  try {
    platform::OpenRecordFile(1, "state.odf", Access::Write);
    // Reached only when the opening did not throw. It marks the test as failed and returns from
    // it.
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
  // A link to /dev/null puts a device in the folder without the rights that creating a device node
  // takes.
  fs::create_symlink("/dev/null", folder_.Path() / "device.odf");
  for (const char* name : {"fifo.odf", "folder.odf", "device.odf"}) {
    SCOPED_TRACE(name);
    // Each of the three names is tried with each of the three ways to open a file, since every one
    // of them has to make this check.
    for (const auto& open : std::vector<std::function<void()>>{
             [&] { platform::ReadWholeFile(name); },
             [&] { platform::OpenRecordFile(1, name, Access::Read); },
             [&] { platform::OpenRecordFile(1, name, Access::Write); }}) {
      try {
        open();
        // Runs only after an opening that should have been refused, and frees number 1 again so
        // that the next attempt is judged by itself.
        platform::CloseAllFiles();
        ADD_FAILURE() << "opened";
      } catch (const platform::PlatformError& e) {
        // The message ends with the name as the caller gave it.
        EXPECT_EQ(std::string(e.what()), std::string("Bad file mode: ") + name);
      }
    }
  }
}

TEST_F(Files, AMissingGameFolderIsPathNotFoundWithItsName) {
  // This subfolder is never created, so the game folder itself is what is missing.
  const std::string missing = folder_ / "gone";
  platform::SetGameFolder(missing);
  // Reading, opening and searching must all name the missing folder. Otherwise a wrong folder
  // setting would look like a missing file, or, for the search, like a folder without a match.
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

// A file written whole goes first to a fresh file beside it; what a kill leaves of one is told by
// its name, which no other name is taken for.
TEST(FileBesideAWrite, IsToldByItsNameAlone) {
  TempFolder folder;
  // One target comes with its folder and one is a bare name; the template has to keep the folder
  // of the first and add none to the second.
  for (const std::string& target : {folder / "jackpot.odf", std::string("korvell.fon")}) {
    std::string name = platform::UnfinishedFileTemplate(target);
    // The template of a bare name would put the file in the working directory, so it is moved into
    // the temporary folder.
    if (target.find('/') == std::string::npos) name = folder / name;
    // mkstemp writes the six characters it picks over the end of the name, in place, which is why
    // it gets the string's own buffer. Afterwards name holds the real file name.
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
    EXPECT_EQ(fs::path(name).parent_path(), folder.Path());
    EXPECT_TRUE(platform::IsUnfinishedFileName(fs::path(name).filename().string())) << name;
  }
  // Each name misses part of the pattern: no dot in front, a suffix of five or seven characters
  // instead of six, a character in it that is neither letter nor digit, no dot before it, no
  // target name between the dots, or something after it.
  for (const char* name : {"jackpot.odf", "jackpot.odf.Ab12cd", ".jackpot.odf.Ab12c",
                           ".jackpot.odf.Ab12cde", ".jackpot.odf.Ab_2cd", ".jackpot.odf-Ab12cd",
                           "..Ab12cd", ".Ab12cd", ".jackpot.odf.Ab12cd.png", ""}) {
    EXPECT_FALSE(platform::IsUnfinishedFileName(name)) << name;
  }
}

TEST(Programs, OnlyTheGameItselfCanBeStarted) {
  platform::ProgramIdentity game;
  game.programFile = "KORVELL.exe";
  platform::SetProgramIdentity(game);
  // Starting the game again is reported by an exception that unwinds to the caller, not by a
  // return. The name is compared without regard to letter case.
  EXPECT_THROW(platform::RunProgram("KORVELL.exe"), platform::ProgramRestarted);
  EXPECT_THROW(platform::RunProgram("korvell.EXE"), platform::ProgramRestarted);
  EXPECT_EQ(ErrorNumberOf([] { platform::RunProgram("other.exe"); }), platform::kFileNotFound);
  // Ending the program is an exception as well, of another type, so a caller can tell an end from
  // a restart.
  EXPECT_THROW(platform::EndProgram(), platform::ProgramEnded);
}

struct BadScript {
  // A view carries its own length, so a text may hold a NUL byte.
  std::string_view text;
  // Counted from 1, with blank lines and comment lines included.
  int line;
};

TEST(Script, BadLinesAreReportedWithTheirNumbers) {
  using namespace std::string_view_literals;
  // Several cases sit right at a limit: 10001 passes is one too many, 86400 is the first second
  // past the end of a day, and 1.234 has one decimal more than hundredths allow. The two texts
  // with a NUL need the sv suffix, since a plain literal would be measured only up to the NUL.
  const BadScript cases[] = {
      {"jump 1 2", 1},
      {"# fine\nmove 1", 2},
      {"click middle", 1},
      {"click left 5", 1},
      {"down left x y", 1},
      {"up", 1},
      {"key", 1},
      {"key ab", 1},
      {"key f11", 1},
      {"pass 0", 1},
      {"pass two", 1},
      {"wait -1", 1},
      {"wait 1.234", 1},
      {"clock noon", 1},
      {"screenshot", 1},
      {"pass\n\nscreenshot a b", 3},
      {"reads", 1},
      {"reads 1 1.234", 1},
      {"reads 86400", 1},
      {"close now", 1},
      {"digest a 1", 1},
      {"digest a x 1f", 1},
      {"digest a 1 123456789", 1},
      // Only a file below the folder the run started in, and only a file of the game folder.
      {"screenshot /tmp/shot.png", 1},
      {"screenshot ../shot.png", 1},
      {"screenshot shots/../../shot.png", 1},
      {"screenshot shots//shot.png", 1},
      {"screenshot shots/", 1},
      {"screenshot shots/.", 1},
      {"pass\ndigest /etc/passwd 1 0", 2},
      {"digest ../jackpot.odf 1 0", 1},
      {"digest sub/jackpot.odf 1 0", 1},
      {"digest .. 1 0", 1},
      {"digest . 1 0", 1},
      {"pass 10001", 1},
      // A NUL would cut a name short; it is refused on any line, a comment too.
      {"pass\nscreenshot a\0b.png"sv, 2},
      {"pass # \0"sv, 1},
  };
  for (const auto& c : cases) {
    std::vector<platform::ScriptCommand> commands;
    platform::ScriptError error{};
    EXPECT_FALSE(platform::ParseScript(c.text, commands, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
  }
}

// What a line says when it is refused: the numbers too large for their field say so, with the
// limit where there is one.
TEST(Script, RefusedLinesSayWhy) {
  using namespace std::string_literals;
  // Each text is paired with its full message, which quotes the number as it was written. That
  // needs a check before the number is narrowed: 4000000000 in 32 signed bits would wrap to
  // -294967296 and draw the wrong complaint.
  const std::pair<std::string, std::string> cases[] = {
      {"pass 4000000000", "pass: 4000000000 is too large (at most 10000)"},
      {"pass 10001", "pass: 10001 is too large (at most 10000)"},
      {"pass 0", "pass takes a count of 1 or more"},
      {"move 99999999999 1", "move: 99999999999 is too large"},
      {"move 1 -99999999999", "move: -99999999999 is too small"},
      {"click left 1 99999999999", "click: 99999999999 is too large"},
      {"digest a 99999999999999999999 1", "digest: 99999999999999999999 is too large"},
      {"digest a 1 123456789",
       "digest: 123456789 is too large (a CRC-32 has 8 hexadecimal digits)"},
      {"wait 99999999999", "wait: 99999999999 is too large (at most 1000000000 seconds)"},
      {"clock 1000000000.01", "clock: 1000000000.01 is too large (at most 1000000000 seconds)"},
      {"reads 1 86400", "reads: 86400 is too large (seconds since midnight, below 86400)"},
      {"screenshot /tmp/shot.png",
       "screenshot: /tmp/shot.png is an absolute path; a screenshot is a file below the folder the "
       "run started in"},
      {"screenshot a/../../shot.png",
       "screenshot: a/../../shot.png goes up a folder (..); a screenshot is a file below the "
       "folder "
       "the run started in"},
      {"screenshot a//shot.png",
       "screenshot: a//shot.png has an empty part (two slashes, or one at the end); a screenshot "
       "is "
       "a file below the folder the run started in"},
      {"screenshot a/.",
       "screenshot: a/. names a folder; a screenshot is a file below the folder "
       "the run started in"},
      {"digest ../x 1 0",
       "digest: ../x is not a file name of the game folder (a name without folders, not . or ..)"},
      {"screenshot a\0b.png"s, "the line holds a NUL byte"},
  };
  for (const auto& [text, said] : cases) {
    std::vector<platform::ScriptCommand> commands;
    platform::ScriptError error{};
    EXPECT_FALSE(platform::ParseScript(text, commands, error)) << text;
    EXPECT_EQ(error.message, said) << text;
  }
}

// A file saved by an editor that begins with a UTF-8 byte-order mark reads as it shows; the mark
// anywhere else is no command.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
  std::vector<platform::ScriptCommand> commands;
  platform::ScriptError error{};
  // The literal is split after the mark because a hexadecimal escape takes in every hexadecimal
  // digit that follows it, and the c of click is one.
  ASSERT_TRUE(
      platform::ParseScript("\xEF\xBB\xBF"
                            "click left 20 8\npass\n",
                            commands, error))
      << error.message;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, platform::ScriptCommand::Kind::Click);
  EXPECT_EQ(commands[0].x, 20);
  EXPECT_TRUE(platform::CheckScript("\xEF\xBB\xBF# a comment first\n", error, true));
  // At the start of a later line the mark belongs to the command word, which then matches no
  // command.
  EXPECT_FALSE(platform::CheckScript("pass\n\xEF\xBB\xBFpass\n", error));
  EXPECT_EQ(error.line, 2);
}

TEST(Script, AReplayRefusesALastLineCutOffBeforeItsEnd) {
  platform::ScriptError error{};
  // A last line without a line end is accepted unless the third argument asks for one. What is
  // left here is still a valid command, so the missing line end is the only sign that 600 12 was
  // cut down to 600 1.
  EXPECT_TRUE(platform::CheckScript("pass\nmove 600 1", error));
  EXPECT_FALSE(platform::CheckScript("pass\nmove 600 1", error, true));
  EXPECT_EQ(error.line, 2);
  EXPECT_TRUE(platform::CheckScript("pass\nmove 600 12\n", error, true));
}

TEST(Script, RecordingCommandsAndTheWordsOfEveryKey) {
  std::vector<platform::ScriptCommand> commands;
  platform::ScriptError error{};
  ASSERT_TRUE(platform::ParseScript(
      "reads 43200.05 7 0.5\nclose\ndigest jackpot.odf 25984 0a1B2c3D\n", commands, error));
  ASSERT_EQ(commands.size(), 3u);
  // Times are held in hundredths of a second: 43200.05 becomes 4320005, 7 becomes 700, and 0.5
  // becomes 50 rather than 5.
  EXPECT_EQ(std::vector<int64_t>(commands[0].reads.begin(), commands[0].reads.end()),
            (std::vector<int64_t>{4320005, 700, 50}));
  EXPECT_EQ(commands[1].kind, platform::ScriptCommand::Kind::Close);
  EXPECT_EQ(commands[2].file, "jackpot.odf");
  EXPECT_EQ(commands[2].size, 25984u);
  // The digits of the checksum may mix capital and small letters.
  EXPECT_EQ(commands[2].crc, 0x0a1b2c3du);
  // Writing a time and reading it back must give the same number. 5 and 50 would be confused if
  // the zero in 0.05 were lost, and 8639999 is the last hundredth of a day.
  for (const int64_t c : {0, 5, 50, 4320005, 8639999}) {
    int64_t back = -1;
    EXPECT_TRUE(platform::ParseSeconds(platform::SecondsText(c), back));
    EXPECT_EQ(back, c) << platform::SecondsText(c);
  }
  // Every key a script can give, the recording can write.
  std::string words =
      "space hash esc enter tab backspace up down left right home end pgup pgdn ins del";
  // The function keys stop at f10; f11 is among the refused lines above.
  for (int f = 1; f <= 10; ++f) words += " f" + std::to_string(f);
  // Runs from ! to ~, the printable ASCII characters without the space, which has a word of its
  // own.
  for (char c = '!'; c < 0x7F; ++c) {
    // A # begins a comment in a script, so that key is written with the word hash.
    if (c != '#') words += std::string(" ") + c;
  }
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    // A fresh list for each word, so that its first command is the one just parsed.
    std::vector<platform::ScriptCommand> key;
    ASSERT_TRUE(platform::ParseScript("key " + word, key, error)) << word;
    EXPECT_EQ(platform::KeyWord(key[0].key), word);
  }
}

TEST(Script, CommandsAndKeys) {
  std::vector<platform::ScriptCommand> commands;
  platform::ScriptError error{};
  ASSERT_TRUE(platform::ParseScript(
      "clock 43200.5\nwait 2\nclick right 600 10 # a comment\nkey A\nkey esc\nkey f10\n"
      "key up\npass 3\nscreenshot out.png\nscreenshot ./shots/out.png\npass 10000\n",
      commands, error));
  // One command for each line; the comment after the click adds none.
  ASSERT_EQ(commands.size(), 11u);
  EXPECT_EQ(commands[0].centiseconds, 4320050);
  EXPECT_EQ(commands[1].centiseconds, 200);
  EXPECT_EQ(commands[2].button, platform::Button::Right);
  EXPECT_TRUE(commands[2].hasPosition);
  EXPECT_EQ(commands[2].x, 600);
  EXPECT_EQ(commands[3].key, "A");
  EXPECT_EQ(commands[4].key, "\x1b");
  // An extended key begins with a NUL, so the length is given; built from the literal alone, the
  // string would be empty.
  EXPECT_EQ(commands[5].key, std::string("\0\x44", 2));
  EXPECT_EQ(commands[6].key, std::string("\0\x48", 2));
  EXPECT_EQ(commands[7].passes, 3);
  EXPECT_EQ(commands[8].file, "out.png");
  // The path is kept as written. A dot as its first part is accepted, whereas one at the end names
  // a folder and is refused.
  EXPECT_EQ(commands[9].file, "./shots/out.png");
  // The limit itself is allowed; one more is refused.
  EXPECT_EQ(commands[10].passes, platform::kMostPasses);
}

}  // namespace
