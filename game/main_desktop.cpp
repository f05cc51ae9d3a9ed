// korvell: the game in a window.
//
//   korvell [--dir DIR] [--square-pixels] [--report-first-frame] [--record FILE | --replay FILE]
//           [--screens FILE]
//   korvell --help | --version
//
// Without --dir the game plays in the player's game folder ($XDG_DATA_HOME/korvell), which it
// makes and fills with its pictures, font library and a first-install jackpot.odf on the first
// start; a file already there is kept. With --dir it plays in DIR as it stands and writes nothing
// of its own there. The picture keeps the 4:3 shape of the displays the game was made for;
// --square-pixels (or KORVELL_SQUARE_PIXELS=1 in the environment) shows square pixels instead.
// Alt+Enter and F11 switch full screen on and off. --report-first-frame writes the time the first
// picture is shown to standard error, for the benchmark.
//
// --record FILE writes the session into FILE as a script, which replays it: headless with
// korvell-headless --script FILE on a copy of the game folder as it was when the recording
// began, or in the window with --replay FILE, which plays it on a copy of the game folder in a
// temporary folder at the pace it was played; the player's own files are never touched. Esc or
// closing the window ends a replay. --screens FILE writes the CRC-32 of the screen the window
// shows at every poll, as korvell-headless --screens does, to compare the two.
//
// The game holds its folder for as long as it runs, from before it writes anything there: a second
// start on the folder says that the game is already running there and ends, touching nothing. A
// replay holds nothing: it plays on its copy, which leaves out the files of writes in progress.
//
// Exit status: 0 when the game ends by a way out, 1 when a failure ends it (its message in a
// dialog and on standard error), the game is already running in the folder or no window can be
// opened, 2 for a bad command line.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/korvell.h"
#include "platform/command_line.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_replay.h"
#include "platform/desktop/desktop_window.h"
#include "platform/files.h"
#include "platform/folder_hold.h"
#include "platform/replay/folder_digests.h"
#include "platform/replay/recording.h"
#include "platform/replay/screen_digests.h"
#include "platform/replay/script.h"
#include "tools/game_folder.h"
#include "tools/icon_maker.h"

namespace {

platform::ProgramUsage Usage() {
  return {"korvell",
          "usage: korvell [--dir DIR] [--square-pixels] [--report-first-frame]\n"
          "               [--record FILE | --replay FILE] [--screens FILE]\n",
          "Plays The Korvell Lottery in a window.\n"
          "\n"
          "  --dir DIR             play in the game folder DIR as it is, writing nothing there\n"
          "  --square-pixels       show square pixels instead of the 4:3 picture\n"
          "  --report-first-frame  write the time the first picture is shown to standard error\n"
          "  --record FILE         record the game into FILE, to replay it\n"
          "  --replay FILE         replay a recording on a copy of the game folder\n"
          "  --screens FILE        write the CRC-32 of the screen at every poll to FILE\n"
          "  -h, --help            show this help and exit\n"
          "  --version             show the version and exit\n"
          "\n"
          "Without --dir the game plays in " +
              assets::PlayersGameFolder() +
              ",\n"
              "made with the game's files on the first start.\n"
              "Alt+Enter or F11 switches full screen on and off.\n"};
}

std::string folderForMessages;  // the game folder named under a failure's message

void ReportFailure(const char* message) {
  std::string text = message;
  if (!folderForMessages.empty()) text += "\nGame folder: " + folderForMessages;
  std::cerr << "korvell: " << text << "\n";
  platform::desktop::ShowFailureDialog(text.c_str());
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

namespace fs = std::filesystem;

// A copy of the game folder's files in a fresh temporary folder, removed when the object goes.
// A game may be playing in the folder meanwhile: each of its files is replaced whole, by a
// rename, so that a file copied is its old content or its new; the file of a write in progress
// (or cut short) is left out, as it may be gone before it is copied.
class FolderCopy {
 public:
  bool Make(const std::string& from, std::string& why) {
    std::string pattern = (fs::temp_directory_path() / "korvell-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      why = std::strerror(errno);
      return false;
    }
    path_ = pattern;
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(from, e)) {
      std::error_code f;
      if (platform::IsUnfinishedFileName(entry.path().filename().string())) continue;
      if (entry.is_regular_file(f) &&
          !fs::copy_file(entry.path(), path_ / entry.path().filename(), f)) {
        why = entry.path().string() + ": " + f.message();
        return false;
      }
    }
    if (e) why = from + ": " + e.message();
    return !e;
  }
  ~FolderCopy() {
    std::error_code e;
    if (!path_.empty()) fs::remove_all(path_, e);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

// Reads the recording of a replay, refusing a bad or cut line by its number. False, with the
// message said, when it cannot.
bool ReadRecording(const std::string& file, std::string& recording) {
  platform::replay::ScriptError error{0, "cannot read the recording " + file};
  if (!platform::replay::ReadFileContent(file, recording) ||
      !platform::replay::CheckScript(recording, error, true)) {
    std::cerr << "korvell: ";
    if (error.line > 0) std::cerr << file << ":" << error.line << ": ";
    std::cerr << error.message << "\n";
    return false;
  }
  return true;
}

// Says plainly when the game folder is not as the recording began.
void SayFolderDifferences(const std::string& recording, const std::string& folder,
                          const std::string& name) {
  const std::vector<std::string> differences =
      platform::replay::FolderDifferences(recording, folder);
  if (differences.empty()) return;
  std::cerr << "korvell: the game folder " << name << " is not as this recording began:";
  for (const std::string& d : differences) std::cerr << " " << d << ";";
  std::cerr << " the replay will not show the game that was recorded\n";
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
  const platform::ProgramUsage usage = Usage();
  std::string dir, recordFile, replayFile;
  platform::OutputFile screens;
  bool square = SquarePixelsWanted();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (platform::AnswerStandardOption(option, usage)) return 0;
    if (option == "--square-pixels") {
      square = true;
    } else if (option == "--report-first-frame") {
      platform::desktop::ReportFirstFrame();
    } else if (option == "--dir") {
      if (i + 1 >= argc) return platform::BadCommandLine("missing folder after --dir", usage);
      dir = argv[++i];
    } else if (option == "--record" || option == "--replay" || option == "--screens") {
      if (i + 1 >= argc) return platform::BadCommandLine("missing file after " + option, usage);
      (option == "--record"   ? recordFile
       : option == "--replay" ? replayFile
                              : screens.name) = argv[++i];
    } else {
      return platform::UnknownOption(option, usage);
    }
  }

  std::string recording;
  if (!replayFile.empty() && !ReadRecording(replayFile, recording)) return 2;
  korvell::HandIdentityToPlatform();
  const bool playersFolder = dir.empty();
  if (playersFolder) dir = assets::PlayersGameFolder();
  // Before anything is made, and before the window opens: a second window would open exactly
  // over the first.
  bool folderMade = false;
  if (replayFile.empty() && !HoldFolder(dir, playersFolder, folderMade)) return 1;
  auto cannotWriteScreens = [&] {
    std::cerr << "korvell: cannot write " << screens.name << ": " << std::strerror(errno) << "\n";
    return 1;
  };
  if (!screens.Open()) return cannotWriteScreens();

  constexpr int kWindowIconSize = 64;
  platform::desktop::SetWindowIcon(kWindowIconSize, assets::IconPixels(kWindowIconSize));
  std::string why;
  const auto shape = square ? platform::PixelShape::Square : platform::PixelShape::Tall;
  platform::desktop::DesktopSession desktop;
  if (!desktop.Start(shape, why)) {
    std::cerr << "korvell: cannot open the game's window: " << why << "\n";
    std::error_code ignored;
    if (folderMade) std::filesystem::remove(dir, ignored);  // still empty: nothing is left
    return 1;
  }
  if (playersFolder) {
    try {
      assets::PrepareGameFolder(dir);
    } catch (const std::runtime_error& e) {
      ReportFailure(e.what());
      return 1;
    }
    folderForMessages = dir;
  } else {
    folderForMessages = AbsoluteFolder(dir);
    if (!std::filesystem::is_directory(dir)) folderForMessages += " (there is no such folder)";
  }
  FolderCopy copy;
  if (!replayFile.empty()) {
    if (!copy.Make(dir, why)) {
      ReportFailure(("cannot copy the game folder for the replay: " + why).c_str());
      return 1;
    }
    SayFolderDifferences(recording, copy.Path(), folderForMessages);
    dir = copy.Path();
  }
  const auto backend =
      replayFile.empty() ? std::make_unique<platform::desktop::DesktopBackend>()
                         : std::make_unique<platform::desktop::DesktopReplay>(std::move(recording));
  backend->KeepScreenDigests(screens.file != nullptr);
  platform::UseBackend(*backend);
  platform::SetGameFolder(dir);
  if (!recordFile.empty() && !platform::replay::StartRecording(recordFile, why)) {
    std::cerr << "korvell: cannot record to " << recordFile << ": " << why << "\n";
    return 1;
  }
  int status = korvell::RunKorvell(ReportFailure);
  platform::replay::StopRecording();
  if (screens.file != nullptr) {
    platform::replay::WriteScreenDigests(screens.file, backend->ScreenDigests());
    errno = 0;
    if (!screens.Close()) status = cannotWriteScreens();
  }
  if (!platform::replay::RecordingFailure().empty()) {
    std::cerr << "korvell: the recording " << recordFile
              << " stopped early: " << platform::replay::RecordingFailure() << "\n";
  }
  return status;
}
