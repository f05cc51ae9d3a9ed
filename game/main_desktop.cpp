// korvell: the game in a window.
//
//   korvell [--dir DIR] [--square-pixels] [--report-first-frame]
//
// The game folder is the current directory unless --dir names another. The picture keeps the 4:3
// shape of the displays the game was made for; --square-pixels (or KORVELL_SQUARE_PIXELS=1 in the
// environment) shows square pixels instead. Alt+Enter and F11 switch full screen on and off.
// --report-first-frame writes the time the first picture is shown to standard error, for the
// benchmark.
//
// Exit status: 0 when the game ends by a way out, 1 when a failure ends it (its message in a
// dialog and on standard error) or no window can be opened, 2 for a bad command line.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "game/korvell.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_window.h"
#include "platform/files.h"

namespace {

constexpr const char* kUsage =
    "usage: korvell [--dir DIR] [--square-pixels] [--report-first-frame]\n";

void ReportFailure(const char* message) {
  std::cerr << "korvell: " << message << "\n";
  platform::desktop::ShowFailureDialog(message);
}

bool SquarePixelsWanted() {
  const char* value = std::getenv("KORVELL_SQUARE_PIXELS");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  bool square = SquarePixelsWanted();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (option == "--square-pixels") {
      square = true;
    } else if (option == "--report-first-frame") {
      platform::desktop::ReportFirstFrame();
    } else if (option == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::cerr << "korvell: "
                << (option == "--dir" ? "missing folder after --dir" : "unknown option " + option)
                << "\n"
                << kUsage;
      return 2;
    }
  }

  korvell::HandIdentityToPlatform();
  std::string why;
  const auto shape =
      square ? platform::desktop::PixelShape::Square : platform::desktop::PixelShape::Tall;
  if (!platform::desktop::StartDesktop(shape, why)) {
    std::cerr << "korvell: cannot open the game's window: " << why << "\n";
    return 1;
  }
  platform::desktop::DesktopBackend backend;
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  const int status = korvell::RunKorvell(ReportFailure);
  platform::desktop::StopDesktop();
  return status;
}
