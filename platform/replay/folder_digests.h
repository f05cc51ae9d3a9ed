// The files of a game folder as digests (each file's size and CRC-32): a recording names the
// files it began with, and a replay tells whether its folder holds them as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::replay {

// The digest lines ("digest NAME SIZE CRC") of the plain files of the folder (not symlinks), by
// name, except the file given (a recording being made there) and the files of writes in
// progress or cut short, which are no part of the game. A file that cannot be read, or whose
// name a script line cannot hold, is left out.
std::string FolderDigestLines(const std::string& folder, const std::string& except);

// The names in the folder (not "." and ".."), sorted; none when it cannot be read.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// The files of a recording's digest lines that the folder does not hold as they were: "NAME
// differs", "NAME is missing", "NAME is not a plain file" (a symlink, a FIFO, a folder: none is
// read). Empty when the folder is as recorded (or the script has no digest). Each file is read
// in pieces, in little memory whatever its size.
// The script has been checked (CheckScript).
std::vector<std::string> FolderDifferences(std::string_view script, const std::string& folder);

}  // namespace platform::replay
