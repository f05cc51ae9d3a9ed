// The player's game folder, which the installed game makes on its first start, and the game's
// data folder, from which the installed game reads its pictures and font library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace asset_makers {

// $XDG_DATA_HOME/korvell, or ~/.local/share/korvell when XDG_DATA_HOME is unset or not absolute.
std::string PlayersGameFolder();

// The game's data folder where the install puts it beside the running program's folder
// (/usr/share/games/korvell for /usr/games/korvell), whatever the prefix and wherever the tree
// was staged; a build lays it out beside its programs in the same way. Where the running program
// cannot be found (no /proc) or is the dynamic loader it was started through, the folder the
// build configured the install to put it in.
std::string GameDataFolder();

// The names of every file the asset makers write into a game folder: the pictures, the font
// library and its licence, and the state file. What a write of one of these cut short leaves
// there is the game's own to remove (platform::SetOwnFileNames); nothing else is.
std::vector<std::string> GameFolderFiles();

// A file that an earlier version of the game copied into every player's folder on its first
// start, as it wrote it: its name, its size and the SHA-256 of its bytes.
struct EarlierFile {
  std::string_view name;
  uint64_t size = 0;
  std::string_view sha256;
};
std::span<const EarlierFile> EarlierFiles();

// Removes from dir each regular file that is byte for byte one of files under its name (letter
// case included), as an earlier version wrote it: the game's own files are read from the data
// folder now, and such a copy would hide a newer picture. A file that differs is the player's and
// stays, and the state file is never touched. Returns the names removed. Call it only holding the
// folder: a game playing there may be about to read a copy.
std::vector<std::string> RemoveEarlierCopies(const std::string& dir,
                                             std::span<const EarlierFile> files = EarlierFiles());

// Makes the folder (and its parents) when missing, removes the earlier copies when asked (holding
// the folder), and writes a first-install jackpot.odf when the folder has none in any letter case;
// the player's jackpot.odf is kept as it is. Throws std::runtime_error with a message for the
// player when the folder cannot be made or written.
void PrepareGameFolder(const std::string& dir, bool removeEarlierCopies);

}  // namespace asset_makers
