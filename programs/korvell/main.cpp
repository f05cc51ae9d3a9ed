// korvell: the game in a window. Its options and exit statuses are told in its manual page,
// packaging/man/korvell.6.
//
// Without --dir the game plays in the player's game folder, which the asset makers make on the
// first start, and reads its own pictures and font library from its data folder, beside the
// program as installed; a file of the player's folder wins. With --dir it plays in DIR as it
// stands, writing nothing of its own there, and reads what DIR lacks from the data folder too.
// The game holds its folder for as long as it runs, from before it writes anything there. A
// replay holds nothing and makes nothing there: it plays on a copy of the folder in a temporary
// folder, which leaves out the files of writes in progress (and, for the player's folder, is
// completed as a first start would complete it), so that the player's own files are never touched.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_makers/game_folder.h"
#include "asset_makers/icon_maker.h"
#include "game/korvell.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_replay.h"
#include "platform/desktop/desktop_session.h"
#include "platform/desktop/desktop_speech.h"
#include "platform/files.h"
#include "platform/folder_hold.h"
#include "platform/program.h"
#include "programs/command_line.h"
#include "programs/folder_copy.h"
#include "programs/game_run.h"

namespace {

programs::ProgramUsage Usage() {
  return {"korvell",
          "usage: korvell [--dir DIR] [--square-pixels] [--fill-window] [--report-first-frame]\n"
          "               [--record FILE | --replay FILE] [--screens FILE] [--describe]\n"
          "               [--no-speech]\n",
          "Plays The Korvell Lottery in a window.\n"
          "\n"
          "  --dir DIR             play in the game folder DIR as it is, writing nothing there\n"
          "  --square-pixels       show square pixels instead of the 4:3 picture\n"
          "  --fill-window         fill the window instead of whole multiples of the picture\n"
          "  --report-first-frame  write the time the first picture is shown to standard error\n"
          "  --record FILE         record the game into FILE, to replay it\n"
          "  --replay FILE         replay a recording on a copy of the game folder\n"
          "  --screens FILE        write the CRC-32 of the screen at every poll to FILE\n"
          "  --describe            write the words the screen shows to standard output as\n"
          "                        they change, a line each\n"
          "  --no-speech           say nothing to speech-dispatcher\n"
          "  -h, --help            show this help and exit\n"
          "  --version             show the version and exit\n"
          "\n"
          "Without --dir the game plays in " +
              asset_makers::PlayersGameFolder() +
              ",\n"
              "made on the first start, and reads the game's own files from\n" +
              asset_makers::GameDataFolder() +
              "\n"
              "(a file of the same name in the game folder wins).\n"
              "Alt+Enter or F11 switches full screen on and off; F12 switches between sharp\n"
              "whole multiples of the picture and filling the window.\n"
              "Without a mouse: Tab, Shift+Tab and the arrow keys move the pointer from control\n"
              "to control, Enter or Space is the left button there, Shift+F10 (or the menu key)\n"
              "the right; on a slider Enter holds the button, the arrows move it, Enter lets go.\n"
              "Where speech-dispatcher runs (the desktop's screen reader speaks through it),\n"
              "the words the screen shows are said to it as they change.\n"};
}

// The session whose window a failure's dialog shows over (none open yet: the dialog alone).
platform::desktop::DesktopSession* session = nullptr;
std::string folderForMessages;  // the game folder named under a failure's message
std::string dataForMessages;    // the data folder, when the game reads it

// The line under a failure's message: the folder that the file it concerns was read from, or both
// folders when it is in neither; for the data folder, what puts its files back.
std::string WhereTheFileIs() {
  const std::string& file = platform::FailingFileName();
  const platform::FileLookup& lookup = platform::LastFileLookup();
  if (!dataForMessages.empty() && !file.empty() && platform::EqualIgnoringCase(lookup.name, file)) {
    if (!lookup.foundIn.empty() && lookup.foundIn == platform::DataFolder()) {
      return "Data folder: " + dataForMessages +
             " (the game's own files: reinstalling the game's package puts them back)";
    }
    if (lookup.foundIn.empty()) {
      return "Looked for in the game folder " + folderForMessages + " and the data folder " +
             dataForMessages + " (reinstalling the game's package puts the game's own files back)";
    }
  }
  return "Game folder: " + folderForMessages;
}

void ReportFailure(const char* message) {
  std::string text = message;
  if (!folderForMessages.empty()) text += "\n" + WhereTheFileIs();
  std::cerr << "korvell: " << text << "\n";
  if (session != nullptr) session->Window().ShowFailureDialog(text.c_str());
}

bool SquarePixelsWanted() {
  const char* value = std::getenv("KORVELL_SQUARE_PIXELS");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::string AbsoluteFolder(const std::string& dir) {
  std::error_code error;
  const auto path = std::filesystem::absolute(dir, error);
  return error ? dir : path.lexically_normal().string();
}

// Makes or completes a player's folder as a first start does (PrepareGameFolder); false, with the
// failure said, when it cannot.
bool PrepareFolder(const std::string& dir, bool removeEarlierCopies) {
  try {
    asset_makers::PrepareGameFolder(dir, removeEarlierCopies);
    return true;
  } catch (const std::runtime_error& e) {
    ReportFailure(e.what());
    return false;
  }
}

// Holds the game folder for the whole run, making the player's folder first when it is missing
// (PrepareGameFolder says why when it cannot be made; made says whether it was made here). False,
// with the failure said, when the game is already running there.
bool HoldFolder(const std::string& dir, bool make, bool& made) {
  std::error_code ignored;
  made = make && std::filesystem::create_directories(dir, ignored);
  if (platform::HoldGameFolder(dir) != platform::FolderHold::InUse) return true;
  folderForMessages = AbsoluteFolder(dir);
  ReportFailure("The game is already running in this game folder.");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  platform::desktop::DesktopSession desktop;
  session = &desktop;
  const programs::ProgramUsage usage = Usage();
  programs::RunOptions run;
  bool square = SquarePixelsWanted();
  bool fill = false;
  bool noSpeech = false;
  std::vector<programs::Option> options = programs::RunOptionTable(run, true);
  options.push_back({"--square-pixels", "", programs::SetFlag(square)});
  options.push_back({"--fill-window", "", programs::SetFlag(fill)});
  options.push_back({"--no-speech", "", programs::SetFlag(noSpeech)});
  options.push_back({"--report-first-frame", "", [&desktop](const std::string&) {
                       desktop.Window().ReportFirstFrame();
                       return true;
                     }});
  if (const auto status = programs::ReadCommandLine(argc, argv, usage, options)) return *status;

  korvell::HandIdentityToPlatform();
  platform::SetOwnFileNames(asset_makers::GameFolderFiles());
  std::string recording;
  platform::replay::RecordedStart start;
  if (!run.replay.empty()) {
    std::string problem =
        programs::ScriptFileProblem(programs::ScriptFile::Recording, run.replay, recording);
    platform::replay::ScriptError error{};
    if (problem.empty() && !platform::replay::ReadRecordedStart(recording, start, error)) {
      problem = run.replay + ":" + std::to_string(error.line) + ": " + error.message;
    }
    if (!problem.empty()) {
      ReportFailure(problem.c_str());
      return programs::kBadCommandLine;
    }
  }
  // Before the window opens, which a recording that cannot be made would only close again.
  std::string why;
  if (!programs::RecordingCanBeMade(run, why)) {
    ReportFailure(why.c_str());
    return programs::kFailure;
  }
  std::string& dir = run.dir;
  const bool playersFolder = dir.empty();
  if (playersFolder) dir = asset_makers::PlayersGameFolder();
  // Before anything is made, and before the window opens: a second window would open exactly
  // over the first.
  bool folderMade = false;
  if (run.replay.empty() && !HoldFolder(dir, playersFolder, folderMade)) return programs::kFailure;
  if (!run.screens.Open()) {
    ReportFailure(("cannot write " + run.screens.name + ": " + std::strerror(errno)).c_str());
    return programs::kFailure;
  }

  constexpr int kWindowIconSize = 64;
  desktop.Window().SetIcon(kWindowIconSize, asset_makers::IconPixels(kWindowIconSize));
  const auto shape = square ? platform::PixelShape::Square : platform::PixelShape::Tall;
  const auto scaling = fill ? platform::Scaling::Fill : platform::Scaling::Sharp;
  if (!desktop.Start(shape, scaling, why)) {
    std::cerr << "korvell: cannot open the game's window: " << why << "\n";
    std::error_code ignored;
    if (folderMade) std::filesystem::remove(dir, ignored);  // still empty: nothing is left
    return programs::kFailure;
  }
  std::string data;
  const bool replay = !run.replay.empty();
  if (playersFolder) {
    if (!replay && !PrepareFolder(dir, true)) return programs::kFailure;
    folderForMessages = dir;
    data = asset_makers::GameDataFolder();
    if (!std::filesystem::is_directory(data)) {
      ReportFailure(("The game's own files are missing: there is no folder " + data +
                     " beside the program, where the game is installed.")
                        .c_str());
      return programs::kFailure;
    }
  } else {
    folderForMessages = AbsoluteFolder(dir);
    if (!std::filesystem::is_directory(dir)) folderForMessages += " (there is no such folder)";
    // What the folder lacks (the pictures of a folder that holds only its state file, as the
    // player's does) comes from the data folder, as for the player's folder.
    data = asset_makers::GameDataFolder();
    if (!std::filesystem::is_directory(data)) data.clear();
  }
  dataForMessages = data;
  programs::FolderCopy copy;
  if (replay && start.carried && playersFolder) {
    // The recording carries its start: the replay plays on a folder made from it alone, with the
    // game's own files from the data folder; the player's folder is not read. With --dir it plays
    // on a copy of that folder, as for a recording made before recordings carried their start.
    if (!copy.Make(std::string(), why)) {
      ReportFailure(("cannot make a folder for the replay: " + why).c_str());
      return programs::kFailure;
    }
    if (data.empty()) data = asset_makers::GameDataFolder();
    std::optional<uint32_t> ownFiles;
    if (std::filesystem::is_directory(data)) ownFiles = platform::replay::FolderFilesDigest(data);
    if (!programs::LayOutRecordingStart(usage.program, start, copy.Path(), ownFiles)) {
      return programs::kFailure;
    }
    folderForMessages = copy.Path() + " (the start the recording carries)";
    dir = copy.Path();
  } else if (replay) {
    // The player's folder may not be made yet: the replay then plays where a first start would.
    const bool missing = playersFolder && !std::filesystem::is_directory(dir);
    if (missing) {
      std::cerr << "korvell: there is no game folder " << dir
                << " yet: the replay plays on a first-install game folder\n";
    }
    if (!copy.Make(missing ? std::string() : dir, why)) {
      ReportFailure(("cannot copy the game folder for the replay: " + why).c_str());
      return programs::kFailure;
    }
    // What a first start adds to the player's folder, added to the copy alone.
    if (playersFolder && !PrepareFolder(copy.Path(), false)) return programs::kFailure;
    programs::SayReplayFolderDifferences(usage.program, recording, copy.Path(), folderForMessages);
    dir = copy.Path();
  }
  const auto backend =
      run.replay.empty()
          ? std::make_unique<platform::desktop::DesktopBackend>(desktop)
          : std::make_unique<platform::desktop::DesktopReplay>(desktop, std::move(recording));
  platform::UseBackend(*backend);
  platform::SetGameFolder(dir);
  platform::SetDataFolder(data);
  // Without the speech server or its library the game plays on, unheard: a player without a
  // screen reader has neither, and is told nothing of it.
  platform::desktop::DesktopSpeech speech;
  const bool speaking = !noSpeech && platform::desktop::DesktopSpeech::ServerRuns(why) &&
                        speech.Open(platform::desktop::DesktopSpeech::kLibrary, why);
  if (speaking) platform::ListenToWords(&speech);
  if (!programs::StartRunRecording(usage.program, run)) return programs::kFailure;
  int status = korvell::RunKorvell(ReportFailure);
  status = programs::EndRun(usage.program, run, status);
  if (speaking) platform::StopListeningToWords(&speech);
  if (platform::desktop::DesktopSession::DisplayLost()) {
    std::cerr << "korvell: the connection to the display was lost; the game saved what closing "
                 "its window saves\n";
    status = programs::kFailure;
  }
  return status;
}
