// korvell-assets [--contact-sheet FILE] DIR: writes the game's pictures and font library into DIR,
// and a first-install jackpot.odf when DIR has none (an existing one holds a player's money and
// colours and is kept). With --contact-sheet, also a PNG of every font of DIR's font library.
#include <sys/stat.h>

#include <exception>
#include <iostream>
#include <string>

#include "tools/asset_makers.h"
#include "tools/font_maker.h"

int main(int argc, char** argv) {
  std::string dir, sheet;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--contact-sheet" && i + 1 < argc && sheet.empty()) {
      sheet = argv[++i];
    } else if (arg.rfind("-", 0) != 0 && dir.empty()) {
      dir = arg;
    } else {
      bad = true;
    }
  }
  if (bad || dir.empty()) {
    std::cerr << "usage: korvell-assets [--contact-sheet FILE] DIR\n";
    return 2;
  }
  ::mkdir(dir.c_str(), 0755);
  try {
    assets::WritePictures(dir);
    assets::WriteFontLibrary(dir);
    if (assets::WriteFirstInstallState(dir)) {
      std::cout << "korvell-assets: wrote a first-install jackpot.odf\n";
    }
    if (!sheet.empty() && !assets::WriteFontContactSheet(dir, sheet)) {
      std::cerr << "korvell-assets: cannot write " << sheet << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "korvell-assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
