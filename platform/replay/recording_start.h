// What a recording carries of its start, so that the one file replays anywhere: the version of the
// game that made it, the digest of the game's own files it played with, and the files of the game
// folder that were the player's own, with their bytes. A recording sent by a player is a stranger's
// file: what it carries is bounded and checked, and written only into a fresh folder of a replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/script.h"

namespace platform::replay {

// Whether the game reads a file of this name from its game folder: a state file (".odf"), a
// picture (".but", ".scr") or a font library (".fon"), in any letter case.
bool IsFileTheGameReads(std::string_view name);

// The CRC-32 of a folder's digest lines: two folders holding the same files have the same.
uint32_t FolderFilesDigest(const std::string& folder);

// The lines of a recording's start, after its digest lines: "version", "data" (when the game
// reads its own files from a data folder) and, for each plain file of the game folder that the
// game reads and that is the player's own, "start" and its "bytes". The state file is the
// player's own always; another file when the data folder has none of its name, or another one.
std::string RecordingStartLines(std::string_view version);

struct RecordedStart {
  bool carried = false;  // the recording has a start: it replays on a folder of its own
  std::string version;
  std::optional<uint32_t> dataDigest;
  struct File {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<File> files;
};

// The start a recording carries (none for a recording made before recordings carried one). False,
// with the error at its line, for a file the game does not read, a name given twice, bytes that
// follow no start line, or bytes that are not the size and CRC-32 their start line says.
bool ReadRecordedStart(std::string_view script, RecordedStart& start, ScriptError& error);

// Writes the start's files into folder, a fresh folder of the replay's; false with why.
bool WriteRecordedStart(const RecordedStart& start, const std::string& folder, std::string& why);

// What differs between the start and the game that replays it, one sentence each: another
// version, other files of the game's own (its data folder, or what the asset tool writes, in
// dataDigest). Empty when it is the same game.
std::vector<std::string> StartDifferences(const RecordedStart& start, std::string_view version,
                                          std::optional<uint32_t> dataDigest);

}  // namespace platform::replay
