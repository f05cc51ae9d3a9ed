// One game per folder: a game holds its folder for as long as it runs, and a second start on the
// folder, of the game or of the asset tool, is refused with status 1 and touches nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::Money;
using testing_support::GameFolder;
using testing_support::ReadFileText;
using testing_support::RunCommand;
using testing_support::TempFolder;
namespace record = state::record;

// A file as a write of the game leaves it when it is killed before its rename.
fs::path LeaveUnfinishedFile(const fs::path& file) {
  std::string name = platform::UnfinishedFileTemplate(file.string());
  const int fd = ::mkstemp(name.data());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "half", 4), 4);
  ::close(fd);
  return name;
}

struct SecondStart {
  const char* what;
  std::vector<std::string> argv;  // DIR stands for the game folder
  std::string said;               // GAME stands for the game folder
};

// The first game stays at a poll for as long as the test wants: it records into a pipe of one
// page, which fills long before its script ends, and goes on only as the test reads the pipe.
TEST(OneGamePerFolder, ASecondStartWhileTheGamePlaysIsRefusedAndTouchesNothing) {
  GameFolder g;
  TempFolder scratch, before;
  testing_support::WriteMoneyRecord(g.State(), record::BetPerCard, Money::FromCount(2500));
  std::string session;
  for (int i = 0; i < 500; ++i) session += "click left 20 25\npass\nclick left 20 10\npass\n";
  const std::string script = scratch / "session.txt";
  std::ofstream(script) << session << testing_support::kClickExit;
  const std::string pipe = scratch / "recording";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  const pid_t first = testing_support::StartCommand(
      {KORVELL_HEADLESS_PATH, "--dir", g.dir.Path().string(), "--script", script, "--record", pipe},
      scratch / "first.err");
  // The recording begins once the game holds its folder.
  pollfd begun{reader, POLLIN, 0};
  ASSERT_EQ(::poll(&begun, 1, 60000), 1);
  ASSERT_TRUE(begun.revents & POLLIN) << ReadFileText(scratch / "first.err");

  // A start that found the folder held must not remove what a write in progress has made.
  const fs::path unfinished = LeaveUnfinishedFile(g.State());
  fs::copy(g.dir.Path(), before.Path());
  const SecondStart seconds[] = {
      {"the game",
       {KORVELL_HEADLESS_PATH, "--dir", "DIR", "--script", script},
       "korvell-headless: the game is already running in the game folder GAME\n"},
      {"the asset tool",
       {KORVELL_ASSETS_PATH, "DIR"},
       "korvell-assets: the game is running in the game folder GAME: end it first\n"},
  };
  for (const SecondStart& s : seconds) {
    SCOPED_TRACE(s.what);
    std::vector<std::string> argv = s.argv;
    for (std::string& a : argv) {
      if (a == "DIR") a = g.dir.Path().string();
    }
    std::string said = s.said;
    said.replace(said.find("GAME"), 4, g.dir.Path().string());
    const auto r = RunCommand(argv);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, said);
    EXPECT_EQ(testing_support::FolderDifferences(before.Path(), g.dir.Path()), "");
  }

  // The first game plays on to its exit, whose save stays.
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::string recording;
  char chunk[4096];
  for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;) recording.append(chunk, n);
  ::close(reader);
  EXPECT_EQ(testing_support::WaitForCommand(first), 0) << ReadFileText(scratch / "first.err");
  EXPECT_TRUE(recording.ends_with(testing_support::kClickExit)) << recording.size();
  EXPECT_EQ(testing_support::ReadMoneyRecord(g.State(), record::BetPerCard),
            Money::FromCount(5000));
  EXPECT_TRUE(fs::exists(unfinished));

  // Once it has ended, the folder is free: the next start plays, and clears what was left.
  const auto next = g.Run("");
  EXPECT_EQ(next.exitStatus, 0) << next.standardError;
  EXPECT_FALSE(fs::exists(unfinished));
}

// A start removes what the game's own writes left, and nothing that only looks like it: the folder
// a run plays in may be anyone's (korvell-headless plays in the folder it is started from).
TEST(OneGamePerFolder, AStartRemovesTheGamesOwnLitterAndNothingElse) {
  GameFolder g;
  const fs::path ownLitter[] = {
      LeaveUnfinishedFile(g.State()), LeaveUnfinishedFile(g.dir.Path() / "plcard1.scr"),
      LeaveUnfinishedFile(g.dir.Path() / "korvell.fon"),
      LeaveUnfinishedFile(g.dir.Path() / "JACKPOT.ODF"),  // the game finds files in any case
  };
  const char* othersFiles[] = {
      ".bashrc.backup",        // another file's backup
      ".vimrc.oldcfg",         //
      ".config.tar123",        //
      ".notes.txt.abc123",     // six letters and digits after any other name
      ".screen.png.Ab12cd",    // a file the game does not write in its folder
      ".jackpot.odf.bak",      // the game's name with another ending
      ".jackpot.odf.Ab12cde",  // one letter too many
      ".jackpot.odf.Ab_2cd",   // not a letter or digit
      "jackpot.odf.Ab12cd",    // no leading dot
      ".jackpot.odf-Ab12cd",   //
      "..jackpot.odf.Ab12cd",  //
      ".xjackpot.odf.Ab12cd",  //
  };
  for (const char* name : othersFiles) std::ofstream(g.dir.Path() / name) << "theirs";

  const auto r = g.Run("");
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  for (const fs::path& litter : ownLitter) EXPECT_FALSE(fs::exists(litter)) << litter;
  for (const char* name : othersFiles) {
    EXPECT_EQ(ReadFileText(g.dir.Path() / name), "theirs") << name;
  }
}

}  // namespace
