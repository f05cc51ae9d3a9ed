// The command-line convention of the three programs: --help, -h and --version on standard output
// with status 0, an unknown option named with the usage on standard error and status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::TempFolder;

struct Output {
  int status = -1;
  std::string out, err;
};

// Runs the program through the shell with the environment settings in front; both outputs.
Output RunProgram(const std::string& env, const std::string& program, const std::string& args) {
  // The return statement reads both files before scratch goes out of scope, so the folder is still
  // there when they are needed.
  TempFolder scratch;
  const std::string out = scratch / "out", err = scratch / "err";
  // Only the program's path is quoted. The env text stands in front as shell assignments, and args
  // is split by the shell, so "--bogus somewhere" arrives as two arguments and a caller quotes any
  // path with spaces itself. Standard input is /dev/null, so a program that reads it meets end of
  // file instead of waiting.
  const std::string command =
      env + " '" + program + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
  const auto r = testing_support::RunCommand({"/bin/sh", "-c", command});
  return {r.exitStatus, ReadFileText(out), ReadFileText(err)};
}

struct Program {
  const char* name;
  const char* path;
};

// The desktop game joins the list only in a build that defines its path, so the loops below cover
// two programs or three.
std::vector<Program> Programs() {
  std::vector<Program> programs = {{"korvell-headless", KORVELL_HEADLESS_PATH},
                                   {"korvell-assets", KORVELL_ASSETS_PATH}};
#ifdef KORVELL_DESKTOP_PATH
  programs.push_back({"korvell", KORVELL_DESKTOP_PATH});
#endif
  return programs;
}

TEST(ProgramOptions, VersionIsOneLineOnStandardOutput) {
  for (const Program& p : Programs()) {
    const Output o = RunProgram("", p.path, "--version");
    EXPECT_EQ(o.status, 0) << p.name;
    // The whole output is compared, so a second line or a missing newline fails as surely as a
    // wrong version.
    EXPECT_EQ(o.out, std::string(p.name) + " " + KORVELL_VERSION + "\n");
    EXPECT_EQ(o.err, "") << p.name;
  }
}

TEST(ProgramOptions, HelpListsEveryStandardOptionOnStandardOutput) {
  for (const Program& p : Programs()) {
    for (const char* option : {"--help", "-h"}) {
      const Output o = RunProgram("", p.path, option);
      EXPECT_EQ(o.status, 0) << p.name << " " << option;
      // Searching backwards from position 0 can match only at the start, which makes this a test
      // that the output begins with the usage.
      EXPECT_EQ(o.out.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << o.out;
      for (const char* listed : {"-h, --help", "--version"}) {
        EXPECT_NE(o.out.find(listed), std::string::npos) << p.name << " lacks " << listed;
      }
      EXPECT_EQ(o.err, "") << p.name;
    }
  }
}

TEST(ProgramOptions, AnUnknownOptionIsNamedWithTheUsageAndStatusTwo) {
  for (const Program& p : Programs()) {
    for (const char* args : {"--bogus", "--bogus somewhere", "-x"}) {
      const Output o = RunProgram("", p.path, args);
      // The message names the option alone: "--bogus somewhere" is cut at the space, position 7,
      // to "--bogus". For "-x" find gives npos and substr keeps the whole word.
      const std::string option = std::string(args).substr(0, std::string(args).find(' '));
      EXPECT_EQ(o.status, 2) << p.name << " " << args;
      EXPECT_NE(o.err.find(std::string(p.name) + ": unknown option " + option + "\n"),
                std::string::npos)
          << o.err;
      EXPECT_NE(o.err.find(std::string("usage: ") + p.name + " "), std::string::npos) << o.err;
      EXPECT_EQ(o.out, "") << p.name;
    }
  }
}

// A word that is not an option, where the program takes none (korvell-assets takes its folder).
TEST(ProgramOptions, AnUnexpectedArgumentIsNamedWithTheUsageAndStatusTwo) {
  TempFolder scratch;
  for (const Program& p : Programs()) {
    const std::string name = p.name;
    // The folder comes first for korvell-assets, so that "extra" is the surplus word for it too.
    const std::string args =
        name == "korvell-assets" ? "'" + scratch / "game" + "' extra" : "extra";
    const Output o = RunProgram("", p.path, args);
    EXPECT_EQ(o.status, 2) << name;
    EXPECT_EQ(o.err.rfind(name + ": unexpected argument extra\nusage: " + name + " ", 0), 0u)
        << o.err;
    EXPECT_EQ(o.out, "") << name;
  }
  // The folder's name was a valid argument, so this holds only if the surplus word is rejected
  // before the folder is made.
  EXPECT_FALSE(fs::exists(scratch / "game")) << "nothing is made for a bad command line";
}

TEST(ProgramOptions, AMissingValueIsStatusTwo) {
  EXPECT_EQ(RunProgram("", KORVELL_HEADLESS_PATH, "--dir").status, 2);
  // Here the value is present but is no number.
  EXPECT_EQ(RunProgram("", KORVELL_HEADLESS_PATH, "--clock noon").status, 2);
  EXPECT_EQ(RunProgram("", KORVELL_ASSETS_PATH, "").status, 2);
  // One folder is taken, so none at all and a second one both end with status 2.
  EXPECT_EQ(RunProgram("", KORVELL_ASSETS_PATH, "one two").status, 2);
  EXPECT_EQ(RunProgram("", KORVELL_ASSETS_PATH, "--contact-sheet").status, 2);
#ifdef KORVELL_DESKTOP_PATH
  EXPECT_EQ(RunProgram("", KORVELL_DESKTOP_PATH, "--dir").status, 2);
#endif
}

#ifdef KORVELL_DESKTOP_PATH
TEST(ProgramOptions, TheGamesHelpNamesTheGameFolderItWillUseAndItsDataFolder) {
  EXPECT_NE(RunProgram("XDG_DATA_HOME=/srv/data", KORVELL_DESKTOP_PATH, "--help")
                .out.find("/srv/data/korvell"),
            std::string::npos);
  // An empty XDG_DATA_HOME counts as unset, so the folder falls back to .local/share under HOME.
  const Output o = RunProgram("XDG_DATA_HOME= HOME=/home/player", KORVELL_DESKTOP_PATH, "--help");
  EXPECT_NE(o.out.find("/home/player/.local/share/korvell"), std::string::npos) << o.out;
  // The newlines on both sides require the path to fill a line of its own, not just to begin a
  // longer one.
  EXPECT_NE(o.out.find(std::string("\n") + KORVELL_BUILD_DATA_DIR + "\n"), std::string::npos)
      << o.out;
}

// Started through the dynamic loader, the running program is the loader, and the data folder
// beside it no folder of the game's: the game takes the one the build configured for its install.
TEST(ProgramOptions, TheGameStartedThroughTheDynamicLoaderNamesTheConfiguredDataFolder) {
  const char* loader = "/lib64/ld-linux-x86-64.so.2";
  if (!fs::exists(loader)) GTEST_SKIP() << loader << " is this machine's loader only on x86-64";
  // RunProgram adds the outer quotes; the quotes in the middle close the loader's path and open
  // the game's. The shell thus sees two words, and the loader gets the game as its first argument.
  const Output o = RunProgram("", std::string(loader) + "' '" + KORVELL_DESKTOP_PATH, "--help");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(std::string("\n") + KORVELL_INSTALLED_DATA_DIR + "\n"), std::string::npos)
      << o.out;
}
#endif

}  // namespace
