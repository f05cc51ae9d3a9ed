// korvell-assets: writes a game folder, the game's pictures, font library and first-install
// jackpot.odf, with the asset makers; or the game's data folder, the same without jackpot.odf; or
// the game's icon for the desktop's icon theme. Its options and exit statuses are told in its
// manual page, packaging/man/korvell-assets.6.
//
// DIR is a game folder: the tool holds it as the game does, and is refused while the game runs
// there. Holding it, it removes the files that writes cut short there left (its own, killed in
// the middle of a file, or a killed game's); without the hold it could remove the file of a
// running game's save in progress, and that save would fail.
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "asset_makers/asset_makers.h"
#include "asset_makers/font_maker.h"
#include "asset_makers/game_folder.h"
#include "asset_makers/icon_maker.h"
#include "platform/files.h"
#include "platform/folder_hold.h"
#include "programs/command_line.h"

namespace {

const programs::ProgramUsage kUsage = {
    "korvell-assets", "usage: korvell-assets [--contact-sheet FILE | --data | --icons] DIR\n",
    "Writes the game's pictures and font library into the folder DIR, made when missing, and a\n"
    "first-install jackpot.odf when DIR has none: an existing one holds a player's money and\n"
    "colours and is kept.\n"
    "\n"
    "  --contact-sheet FILE  also write a PNG of every font of the font library to FILE\n"
    "  --data                write the game's data folder: no jackpot.odf\n"
    "  --icons               write the game's icon instead, as DIR/hicolor/NxN/apps/korvell.png\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n"};

}  // namespace

int main(int argc, char** argv) {
  std::string dir, sheet;
  bool icons = false, data = false;
  const std::vector<programs::Option> options = {
      {"--contact-sheet", "file", programs::StoreIn(sheet)},
      {"--data", "", programs::SetFlag(data)},
      {"--icons", "", programs::SetFlag(icons)},
  };
  const auto status =
      programs::ReadCommandLine(argc, argv, kUsage, options, [&](const std::string& word) {
        if (!dir.empty()) return std::optional<std::string>("unexpected argument " + word);
        dir = word;
        return std::optional<std::string>();
      });
  if (status) return *status;
  if (dir.empty()) return programs::BadCommandLine("no folder given", kUsage);
  if (icons && !sheet.empty()) {
    return programs::BadCommandLine("--icons writes no contact sheet", kUsage);
  }
  if (data && (icons || !sheet.empty())) {
    return programs::BadCommandLine("--data writes neither icons nor a contact sheet", kUsage);
  }
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    std::cerr << "korvell-assets: cannot make the folder " << dir << ": " << made.message() << "\n";
    return programs::kFailure;
  }
  platform::SetOwnFileNames(asset_makers::GameFolderFiles());
  // The data folder is read only by the game, never played in.
  if (!icons && !data && platform::HoldGameFolder(dir) == platform::FolderHold::InUse) {
    std::cerr << "korvell-assets: the game is running in the game folder " << dir
              << ": end it first\n";
    return programs::kFailure;
  }
  try {
    if (icons) {
      asset_makers::WriteIcons(dir);
      return programs::kEndedWell;
    }
    asset_makers::WritePictures(dir);
    asset_makers::WriteFontLibrary(dir);
    if (data) return programs::kEndedWell;
    if (asset_makers::WriteFirstInstallState(dir)) {
      std::cout << "korvell-assets: wrote a first-install jackpot.odf\n";
    }
    if (!sheet.empty()) asset_makers::WriteFontContactSheet(dir, sheet);
  } catch (const std::exception& e) {
    std::cerr << "korvell-assets: " << e.what() << "\n";
    return programs::kFailure;
  }
  return programs::kEndedWell;
}
