// korvell: the game in a window.
//
//   korvell [--dir DIR] [--square-pixels] [--report-first-frame] | --help | --version
//
// Without --dir the game plays in the player's game folder ($XDG_DATA_HOME/korvell), which it
// makes and fills with its pictures, font library and a first-install jackpot.odf on the first
// start; a file already there is kept. With --dir it plays in DIR as it stands and writes nothing
// of its own there. The picture keeps the 4:3 shape of the displays the game was made for;
// --square-pixels (or KORVELL_SQUARE_PIXELS=1 in the environment) shows square pixels instead.
// Alt+Enter and F11 switch full screen on and off. --report-first-frame writes the time the first
// picture is shown to standard error, for the benchmark.
//
// Exit status: 0 when the game ends by a way out, 1 when a failure ends it (its message in a
// dialog and on standard error) or no window can be opened, 2 for a bad command line.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "game/korvell.h"
#include "platform/command_line.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_window.h"
#include "platform/files.h"
#include "tools/game_folder.h"
#include "tools/icon_maker.h"

namespace {

platform::ProgramUsage Usage() {
  return {"korvell", "usage: korvell [--dir DIR] [--square-pixels] [--report-first-frame]\n",
          "Plays The Korvell Lottery in a window.\n"
          "\n"
          "  --dir DIR             play in the game folder DIR as it is, writing nothing there\n"
          "  --square-pixels       show square pixels instead of the 4:3 picture\n"
          "  --report-first-frame  write the time the first picture is shown to standard error\n"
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

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramUsage usage = Usage();
  std::string dir;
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
    } else {
      return platform::UnknownOption(option, usage);
    }
  }

  korvell::HandIdentityToPlatform();
  constexpr int kWindowIconSize = 64;
  platform::desktop::SetWindowIcon(kWindowIconSize, assets::IconPixels(kWindowIconSize));
  std::string why;
  const auto shape =
      square ? platform::desktop::PixelShape::Square : platform::desktop::PixelShape::Tall;
  if (!platform::desktop::StartDesktop(shape, why)) {
    std::cerr << "korvell: cannot open the game's window: " << why << "\n";
    return 1;
  }
  if (dir.empty()) {
    dir = assets::PlayersGameFolder();
    try {
      assets::PrepareGameFolder(dir);
    } catch (const std::runtime_error& e) {
      ReportFailure(e.what());
      platform::desktop::StopDesktop();
      return 1;
    }
    folderForMessages = dir;
  } else {
    folderForMessages = AbsoluteFolder(dir);
    if (!std::filesystem::is_directory(dir)) folderForMessages += " (there is no such folder)";
  }
  platform::desktop::DesktopBackend backend;
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  const int status = korvell::RunKorvell(ReportFailure);
  platform::desktop::StopDesktop();
  return status;
}
