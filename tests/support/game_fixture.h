// A game folder made by korvell-assets, with its state file and a folder for screenshots.
#pragma once

#include <array>
#include <cctype>
#include <string>

#include "tests/support/game_screen.h"
#include "tests/support/png_images.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

struct GameFolder {
  GameFolder() { MakeGameFolder(dir.Path()); }
  fs::path State() const { return dir.Path() / "jackpot.odf"; }
  fs::path Shot(const std::string& name) const { return shots.Path() / name; }
  RunResult Run(const std::string& script, const std::string& clock = "1000") const {
    return RunGame(dir.Path(), script, shots.Path(), clock);
  }
  Image Screenshot(const std::string& name) const { return ReadPng(Shot(name)); }
  // The tool writes every picture name in lower case; the game finds them in any case.
  Picture PictureFile(std::string name) const {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ReadPicture(dir.Path() / name);
  }

  TempFolder dir, shots;
};

// The music strings of a run, without their times.
std::vector<std::string> MusicOf(const RunResult& r);

// Click places, in pointer units.
constexpr const char* kClickPlay = "click left 620 10\n";
constexpr const char* kClickExit = "click left 548 10\n";
constexpr const char* kClickPayoffs = "click left 583 10\n";

}  // namespace testing_support
