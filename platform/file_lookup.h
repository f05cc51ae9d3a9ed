// The game folder and the data folder, and the lookup of a name in them.
//
// Every name is looked up in the game folder without regard to letter case and never outside it:
// a name with a path separator is "Bad file name". The installed game adds a data folder, read
// only, which holds the game's own pictures and font library: a read that finds no file in the
// game folder looks there, so that a file of the player's in the game folder wins. Record files
// (the state file) are only ever the game folder's.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder that stands for the program's current directory (default ".").
void SetGameFolder(std::string path);
const std::string& GameFolder();

// The read-only folder that whole-file reads, FindFile and FirstFileMatching look in after the
// game folder; empty (the default) for none. A data folder that is missing holds no files.
void SetDataFolder(std::string path);
const std::string& DataFolder();

// Whether two names are the same when letter case is ignored, as the game folder's lookups take
// them.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The path of an existing file of the game folder, else of the data folder, whose name equals name
// in any letter case, or nothing. Within a folder an exact match is preferred; otherwise the first
// match in name order.
std::optional<std::string> FindFile(std::string_view name);

// The last FindFile (every whole-file read, picture or font library, starts with one): the name and
// the folder it was found in, empty when in neither; for a failure's message to say where.
struct FileLookup {
  std::string name;
  std::string foundIn;
};
const FileLookup& LastFileLookup();

// The first file of the game folder, in name order, whose name matches a pattern with "*" and
// "?" (letter case ignored); when the game folder has none, the data folder's first; or nothing.
std::optional<std::string> FirstFileMatching(std::string_view pattern);

}  // namespace platform
