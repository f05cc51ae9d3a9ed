// The player's game folder, which the installed game makes and fills on its first start.
#pragma once

#include <string>

namespace asset_makers {

// $XDG_DATA_HOME/korvell, or ~/.local/share/korvell when XDG_DATA_HOME is unset or not absolute.
std::string PlayersGameFolder();

// Makes the folder (and its parents) when missing and writes what it lacks: each missing picture,
// the font library when it has no "*.fon" file, the font library's licence, and a first-install
// jackpot.odf when it has none. Files already there, above all the player's jackpot.odf, are
// kept as they are; names are compared without regard to letter case, as the game finds them.
// Throws std::runtime_error with a message for the player when the folder cannot be made or
// written.
void PrepareGameFolder(const std::string& dir);

}  // namespace asset_makers
