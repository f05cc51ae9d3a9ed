// Scripts from strangers, run as the README invites: a recording that a player sends writes its
// screenshots only below the folder the run started in and never over a file of the game folder,
// its digests read only plain files of the game folder in little memory, its passes are bounded
// and the recorder keeps within the bound, and a long line takes a few times its size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/replay/script.h"
#include "tests/support/game_fixture.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::ReadFileText;
using testing_support::RunCommand;
using testing_support::RunGame;
using testing_support::TempFolder;

constexpr const char* kBetThen = "click left 20 10\npass\n";  // a bet change, saved by the exit

// Where a run starts (start/), a game folder (game/) and what lies around them, all in one
// scratch folder.
class Around : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(Start());
    testing_support::MakeGameFolder(Game());
    state_ = ReadFileBytes(Game() / "jackpot.odf");
  }
  fs::path Start() const { return root_.Path() / "start"; }
  fs::path Game() const { return root_.Path() / "game"; }
  void Write(const fs::path& file, const std::string& text) const { std::ofstream(file) << text; }
  // The state file is as it was: the exit lamp after the screenshot never came.
  bool StateUnchanged() const { return ReadFileBytes(Game() / "jackpot.odf") == state_; }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder root_;
  std::vector<uint8_t> state_;
};

using Screenshots = Around;

TEST_F(Screenshots, ANameThatLeavesTheStartFolderIsRefusedByItsLineBeforeTheRun) {
  using namespace std::string_literals;
  Write(root_.Path() / "victim.txt", "mine\n");
  Write(Start() / "notes.txt", "mine\n");
  Write(Start() / ".bashrc", "mine\n");
  fs::create_directory(Start() / ".ssh");
  Write(Start() / ".ssh/authorized_keys", "mine\n");
  const std::string names[] = {(root_.Path() / "victim.txt").string(),
                               "../victim.txt",
                               "sub/../../victim.txt",
                               "notes.txt\0.png"s,
                               "notes.txt",
                               ".bashrc",
                               ".ssh/authorized_keys",
                               ".ssh/shot.png"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto r = RunGame(
        Game(), std::string(kBetThen) + "screenshot " + name + "\n" + testing_support::kClickExit,
        Start());
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.standardError.find(":3: "), std::string::npos) << r.standardError;
    EXPECT_EQ(ReadFileText(root_.Path() / "victim.txt"), "mine\n");
    EXPECT_EQ(ReadFileText(Start() / "notes.txt"), "mine\n");
    EXPECT_EQ(ReadFileText(Start() / ".bashrc"), "mine\n");
    EXPECT_EQ(ReadFileText(Start() / ".ssh/authorized_keys"), "mine\n");
    EXPECT_TRUE(StateUnchanged());
  }
}

// Every folder on the way is a real folder: a symbolic link is refused wherever it leads, as the
// place it leads to may change while the run goes on.
TEST_F(Screenshots, AFolderOnTheWayThatIsASymbolicLinkIsRefusedWhenTheLineRuns) {
  fs::create_directory(root_.Path() / "outside");
  fs::create_directory_symlink(root_.Path() / "outside", Start() / "out");
  fs::create_directory(Start() / "sub");
  fs::create_directory(Start() / "sub/deeper");
  fs::create_directory_symlink("sub", Start() / "in");  // leads to a folder inside
  struct Case {
    std::string name, link;
  };
  const Case cases[] = {{"out/shot.png", "out"},
                        {"in/shot.png", "in"},
                        {"sub/../out/shot.png", ""},
                        {"./in/deeper/shot.png", "./in"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunGame(Game(),
                           std::string(kBetThen) + "screenshot sub/deeper/kept.png\nscreenshot " +
                               c.name + "\n" + testing_support::kClickExit,
                           Start());
    if (c.link.empty()) {  // refused for its "..", before the run
      EXPECT_EQ(r.exitStatus, 2);
      continue;
    }
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "korvell-headless: cannot write " + (Start() / c.name).string() +
                                   ": the folder " + c.link +
                                   " is a symbolic link; a screenshot's folders are real "
                                   "folders\n");
    EXPECT_TRUE(fs::is_empty(root_.Path() / "outside"));
    EXPECT_EQ(Names(Start() / "sub"), (std::vector<std::string>{"deeper"}));
    EXPECT_EQ(testing_support::ReadPng(Start() / "sub/deeper/kept.png").width, 320);
    EXPECT_TRUE(StateUnchanged());
  }
}

// A state file that is a link to a picture below the run's folder is still the state file: a
// screenshot never replaces a file the game reads or writes, whatever name leads to it.
TEST_F(Screenshots, AFileTheGameReadsThroughALinkIsNeverReplaced) {
  // jackpot.odf leads through shots/chain.png to shots/state.png.
  fs::create_directory(Start() / "shots");
  fs::rename(Game() / "jackpot.odf", Start() / "shots/state.png");
  fs::create_symlink("state.png", Start() / "shots/chain.png");
  fs::create_symlink(Start() / "shots/chain.png", Game() / "jackpot.odf");
  fs::create_hard_link(Start() / "shots/state.png", Start() / "shots/hard.png");
  for (const char* name : {"shots/state.png", "shots/chain.png", "shots/hard.png"}) {
    SCOPED_TRACE(name);
    const auto r = RunGame(
        Game(), std::string(kBetThen) + "screenshot " + name + "\n" + testing_support::kClickExit,
        Start());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "korvell-headless: cannot write " + (Start() / name).string() +
                                   ": it is a file the game reads or writes\n");
    EXPECT_TRUE(StateUnchanged());
  }
}

// The file is written whole beside its name and renamed into place: a symlink or a hard link at
// the name is replaced, and the file it led to is left as it was; nothing is left beside it.
TEST_F(Screenshots, AFileAtTheNameIsReplacedNeverWrittenThrough) {
  Write(root_.Path() / "victim.txt", "mine\n");
  Write(root_.Path() / "linked.txt", "mine too\n");
  fs::create_symlink(root_.Path() / "victim.txt", Start() / "shot.png");
  fs::create_hard_link(root_.Path() / "linked.txt", Start() / "hard.png");
  Write(Start() / "old.png", "an old picture");
  const auto r =
      RunGame(Game(), "screenshot shot.png\nscreenshot hard.png\nscreenshot old.png\n", Start());
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(ReadFileText(root_.Path() / "victim.txt"), "mine\n");
  EXPECT_EQ(ReadFileText(root_.Path() / "linked.txt"), "mine too\n");
  EXPECT_FALSE(fs::is_symlink(Start() / "shot.png"));
  for (const char* name : {"shot.png", "hard.png", "old.png"}) {
    EXPECT_EQ(testing_support::ReadPng(Start() / name).width, 320) << name;
  }
  EXPECT_EQ(Names(Start()), (std::vector<std::string>{"hard.png", "old.png", "shot.png"}));
}

// A second process that swaps the folder of the screenshots for a link to the game folder or to
// a folder outside, again and again while the run takes its screenshots: each one is written in
// the real folder or refused, never into the game folder or outside.
TEST_F(Screenshots, AFolderSwappedWhileTheRunGoesOnNeverSendsOneElsewhere) {
  fs::create_directory(root_.Path() / "outside");
  fs::create_directory(Start() / "shots");
  fs::create_directory_symlink(Game(), Start() / "to-game");
  fs::create_directory_symlink(root_.Path() / "outside", Start() / "to-outside");
  std::string script(kBetThen);
  for (int i = 0; i < 100; ++i)
    script += "screenshot shots/shot" + std::to_string(i % 5) + ".png\n";
  script += testing_support::kClickExit;
  Write(Start() / "race.txt", script);
  const auto gameNames = Names(Game());

  std::atomic<bool> racing{true};
  std::thread swapper([&] {
    const std::string shots = Start() / "shots";
    const std::string links[] = {Start() / "to-game", Start() / "to-outside"};
    for (unsigned i = 0; racing; ++i) {
      const std::string& link = links[i % 2];
      // Swapped and back, so that between two swaps "shots" is the real folder again.
      ::renameat2(AT_FDCWD, shots.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      ::renameat2(AT_FDCWD, shots.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      // Most screenshots find the real folder, so that a run takes many before one is refused.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  int refused = 0;
  for (int run = 0; run < 10; ++run) {
    const auto r = RunCommand(
        {KORVELL_HEADLESS_PATH, "--dir", Game().string(), "--script", "race.txt"}, Start());
    EXPECT_TRUE(r.exitStatus == 0 || r.exitStatus == 1) << r.standardError;
    refused += r.exitStatus == 1;
    if (r.exitStatus == 0) {  // the exit saved the bet: put the state back for the next run
      testing_support::WriteFileBytes(Game() / "jackpot.odf", state_);
    }
  }
  racing = false;
  swapper.join();
  EXPECT_TRUE(StateUnchanged());
  EXPECT_EQ(Names(Game()), gameNames);
  EXPECT_TRUE(fs::is_empty(root_.Path() / "outside"));
  RecordProperty("refused runs", refused);
}

// Compared by the folder's identity, whatever the path says: from the game folder itself, from
// above it, and with the game folder given through another name.
TEST_F(Screenshots, NoneIsWrittenIntoTheGameFolder) {
  fs::create_directory_symlink(Game(), root_.Path() / "alias");
  struct Case {
    fs::path start, game;
    std::string name;
  };
  const Case cases[] = {
      {Game(), Game(), "new.png"},
      {Game(), Game(), "./new.png"},
      {root_.Path(), Game(), "game/new.png"},
      {root_.Path(), root_.Path() / "alias", "game/new.png"},
  };
  const auto before = Names(Game());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunGame(
        c.game, std::string(kBetThen) + "screenshot " + c.name + "\n" + testing_support::kClickExit,
        c.start);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "korvell-headless: cannot write " + (c.start / c.name).string() +
                                   ": it would be a file of the game folder\n");
    EXPECT_TRUE(StateUnchanged());
    EXPECT_EQ(Names(Game()), before);
  }
}

// The CRC-32 of a file as a digest line writes it.
std::string Crc32Text(const std::vector<uint8_t>& bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx",
                crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
  return text;
}

using Digests = Around;

TEST_F(Digests, ANameOutsideTheGameFolderIsRefusedByItsLineBeforeTheRun) {
  for (const char* name : {"/etc/passwd", "../game/jackpot.odf", "sub/jackpot.odf", ".."}) {
    SCOPED_TRACE(name);
    const auto r =
        RunGame(Game(), std::string("# sent\ndigest ") + name + " 1 0\n" + kBetThen, Start());
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.standardError.find(":2: digest: "), std::string::npos) << r.standardError;
  }
}

// Only plain files are read: a symlink is not followed out of the folder, a FIFO is not opened
// to wait on.
TEST_F(Digests, OnlyPlainFilesOfTheGameFolderAreRead) {
  const std::string outside = "a file outside\n";
  Write(root_.Path() / "outside.txt", outside);
  fs::create_symlink(root_.Path() / "outside.txt", Game() / "link.txt");
  ASSERT_EQ(::mkfifo((Game() / "fifo.txt").c_str(), 0644), 0);
  const std::string matching = std::to_string(outside.size()) + " " +
                               Crc32Text(std::vector<uint8_t>(outside.begin(), outside.end()));
  const auto r = RunGame(
      Game(), "digest link.txt " + matching + "\ndigest fifo.txt " + matching + "\n", Start());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.standardError,
            "korvell-headless: the game folder is not as the recording began: link.txt is not a "
            "plain file\n"
            "korvell-headless: the game folder is not as the recording began: fifo.txt is not a "
            "plain file\n");
}

// A digest finds its file as the game does, in any letter case; a name from a stranger's file is
// quoted safely where it is said.
TEST_F(Digests, AreLookedUpAsTheGameLooksUpItsFiles) {
  const std::string matching = std::to_string(state_.size()) + " " + Crc32Text(state_);
  Write(Start() / "digests.txt",
        "digest JACKPOT.ODF " + matching + "\ndigest Jackpot.Odf " + matching +
            "\ndigest \x1b]0;gone\x07 1 0\n");
  const auto r = RunCommand(
      {KORVELL_HEADLESS_PATH, "--dir", Game().string(), "--script", "digests.txt"}, Start());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.standardError,
            "korvell-headless: the game folder is not as the recording began: \\x1b]0;gone\\x07 "
            "is missing\n");
}

// A file far larger than the memory is answered without holding it.
TEST_F(Digests, AHugeFileIsAnsweredWithoutHoldingIt) {
  const fs::path huge = Game() / "huge.dat";
  std::ofstream(huge).close();
  fs::resize_file(huge, uint64_t{1} << 43);  // 8 TiB, sparse
  const auto r = RunGame(Game(), "digest huge.dat 1 0\n", Start());
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError,
            "korvell-headless: the game folder is not as the recording began: huge.dat differs\n");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// korvell-headless from the start folder with the arguments, its address space limited to `kb`
// kilobytes: what takes more than that ends in std::bad_alloc.
testing_support::RunResult RunLimited(const fs::path& start, long kb,
                                      const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/bash", "-c",
                                   "ulimit -v " + std::to_string(kb) + " && exec \"$0\" \"$@\"",
                                   KORVELL_HEADLESS_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, start);
}

// A recording's header and the check of its digests read each file in pieces: a file larger
// than the program's whole address space is digested and checked.
TEST_F(Digests, ARecordingDigestsAndChecksAFileLargerThanItsMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space";
  constexpr uint64_t kSize = 768u << 20;
  constexpr long kLimitKb = 512 << 10;
  fs::copy(Game(), root_.Path() / "copy");
  for (const fs::path& folder : {Game(), root_.Path() / "copy"}) {
    std::ofstream(folder / "big.dat").close();
    fs::resize_file(folder / "big.dat", kSize);  // sparse
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  const std::vector<uint8_t> zeros(1 << 20);
  for (uint64_t done = 0; done < kSize; done += zeros.size()) {
    crc = crc32(crc, zeros.data(), static_cast<uInt>(zeros.size()));
  }
  Write(Start() / "session.txt", std::string(kBetThen) + testing_support::kClickExit);
  const auto recorded = RunLimited(
      Start(), kLimitKb,
      {"--dir", Game().string(), "--script", "session.txt", "--record", "recording.txt"});
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.standardError;
  char expected[64];
  std::snprintf(expected, sizeof expected, "\ndigest big.dat %llu %08lx\n",
                static_cast<unsigned long long>(kSize), crc);
  const std::string recording = ReadFileText(Start() / "recording.txt");
  EXPECT_NE(recording.find(expected), std::string::npos) << recording;
  const auto replayed = RunLimited(
      Start(), kLimitKb, {"--dir", (root_.Path() / "copy").string(), "--script", "recording.txt"});
  EXPECT_EQ(replayed.exitStatus, 0) << replayed.standardError;
  EXPECT_EQ(replayed.standardError, "");
}

// The pass counts of a recording.
std::vector<long> PassCounts(const std::string& recording) {
  std::vector<long> counts;
  std::istringstream in(recording);
  for (std::string line; std::getline(in, line);) {
    if (line == "pass") counts.push_back(1);
    if (line.rfind("pass ", 0) == 0) counts.push_back(std::stol(line.substr(5)));
  }
  return counts;
}

using Passes = Around;

// Headless, still polls take no time on the clock, so the recorder's pass counts would grow
// without end: it splits them at the most a line may ask, and the recording replays.
TEST_F(Passes, ARecordingNeverAsksMoreOfALineThanAScriptMay) {
  const int most = platform::replay::kMostPasses;
  Write(Start() / "session.txt", std::string(kBetThen) + "pass " + std::to_string(most) +
                                     "\npass " + std::to_string(most) + "\npass " +
                                     std::to_string(most / 2) + "\n" + testing_support::kClickExit);
  fs::copy(Game(), root_.Path() / "copy");
  const auto recorded = RunCommand({KORVELL_HEADLESS_PATH, "--dir", Game().string(), "--script",
                                    "session.txt", "--record", "recording.txt"},
                                   Start());
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.standardError;
  const std::string recording = ReadFileText(Start() / "recording.txt");
  long total = 0;
  for (const long n : PassCounts(recording)) {
    EXPECT_LE(n, most);
    total += n;
  }
  EXPECT_GE(total, 2L * most + most / 2);
  platform::replay::ScriptError error{};
  EXPECT_TRUE(platform::replay::CheckScript(recording, error, true))
      << error.line << ": " << error.message;
  const auto replayed = RunCommand({KORVELL_HEADLESS_PATH, "--dir",
                                    (root_.Path() / "copy").string(), "--script", "recording.txt"},
                                   Start());
  EXPECT_EQ(replayed.exitStatus, 0) << replayed.standardError;
  EXPECT_EQ(ReadFileBytes(root_.Path() / "copy/jackpot.odf"),
            ReadFileBytes(Game() / "jackpot.odf"));
}

using Reads = Around;

// A reads line of 20 MB runs in an address space of 40 MB for the program and four times the
// line, as a script of other lines does.
TEST_F(Reads, ALongLineTakesAFewTimesItsSize) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space";
  constexpr std::size_t kLine = 20u << 20;
  std::string script = "reads";
  script.reserve(kLine + 16);
  while (script.size() < kLine) script += " 43200.05";
  script += "\n";
  Write(Start() / "reads.txt", script);
  const auto r = RunLimited(Start(), (40 << 10) + 4 * static_cast<long>(kLine >> 10),
                            {"--dir", Game().string(), "--script", "reads.txt"});
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
}

}  // namespace
