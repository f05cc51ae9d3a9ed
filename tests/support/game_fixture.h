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

// A session through every screen: the bet, a card digit up and down, a card switched on, a quick
// pick, a play, automatic play started by A and stopped by M, the payoff screen and its restart
// by Esc, the colour changer with a colour mixed by a click and a drag, saved, and left by EXIT.
// It ends on the main screen after a pass, for a way out to follow.
constexpr const char* kRecordedSession =
    "click left 20 8\npass\n"                 // bet up
    "click left 57 47\npass\n"                // card 1, digit 1 up
    "click left 57 81\npass\n"                // and down
    "click left 58 183\npass\n"               // card 3 on
    "wait 1.37\nclick left 268 98\npass\n"    // quick pick on card 1
    "wait 2.05\nclick left 620 10\npass 3\n"  // play
    "key a\npass 3\nkey m\npass 2\n"
    "click left 583 8\npass 2\nkey space\npass\nkey esc\npass 2\n"  // payoffs, then restart
    "click right 548 10\npass\n"                                    // the colour changer
    "click left 560 50\npass\nclick left 376 85\npass\n"            // a colour, red up
    "down left 200 110\npass\nmove 260 110\npass\nup left\npass\n"  // the green slider
    "click left 500 130\npass\nclick left 550 15\npass 2\n";        // save, EXIT

}  // namespace testing_support
