// Running the programs: korvell-assets to make a game folder, korvell-headless on a script, and
// any other program.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A game folder made by korvell-assets: every picture, the font library, a first-install state.
void MakeGameFolder(const fs::path& dir);

struct RunResult {
  int exitStatus = -1;
  std::string standardError;
  std::vector<std::string> notes;  // "SECONDS MUSIC" lines of the notes file
};

// Runs korvell-headless on the game folder with the script text (written to a file in a
// scratch folder); relative screenshot names in the script land in shotsDir.
RunResult RunGame(const fs::path& gameDir, const std::string& script, const fs::path& shotsDir,
                  const std::string& clockSeconds = "0");

// Runs a program with arguments (in the working folder, when one is given); returns its exit
// status and what it wrote to standard error.
RunResult RunCommand(const std::vector<std::string>& argv, const fs::path& workingFolder = {});

// Starts a program with arguments in the background, its standard error going to errorFile;
// WaitForCommand waits for it to end and returns its exit status.
pid_t StartCommand(const std::vector<std::string>& argv, const fs::path& errorFile);
int WaitForCommand(pid_t pid);

}  // namespace testing_support
