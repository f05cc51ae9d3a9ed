// korvell-assets DIR: writes the game's pictures and font library into DIR, and a first-install
// jackpot.odf when DIR has none (an existing one holds a player's money and colours and is kept).
#include <sys/stat.h>

#include <exception>
#include <iostream>
#include <string>

#include "tools/asset_makers.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).rfind("-", 0) == 0) {
    std::cerr << "usage: korvell-assets DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  ::mkdir(dir.c_str(), 0755);
  try {
    assets::WritePictures(dir);
    assets::WriteFontLibrary(dir);
    if (assets::WriteFirstInstallState(dir)) {
      std::cout << "korvell-assets: wrote a first-install jackpot.odf\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "korvell-assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
