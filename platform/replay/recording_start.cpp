/*
 * Turns what a game starts with into script lines, and back again. The writing side gathers the
 * version, a digest of the data folder and the player's files with their bytes. The reading side
 * walks the script once, rebuilding each file in memory and holding it to the size and CRC-32 of
 * its start line. Only a start read whole should go on to be written to a folder or compared with
 * the running game. Both sides share one name test and one checksum, so they agree on what may be
 * carried.
 */
#include "platform/replay/recording_start.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/quoted_text.h"
#include "platform/replay/folder_digests.h"

namespace platform::replay {

namespace {

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
  return static_cast<uint32_t>(crc);
}

// The name must be longer than the ending: "a.odf" matches, but a bare ".odf" does not. The same
// test keeps the substr start from wrapping below zero.
bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() > ending.size() &&
         EqualIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

// The bytes of a plain file of at most the bytes a recording carries, or nothing.
std::optional<std::vector<uint8_t>> PlainFileBytes(const std::string& file) {
  struct stat s {};
  // lstat looks at a symlink itself, so a link is refused even when it points to a plain file. The
  // size is tested here so that a huge file is not loaded first.
  if (::lstat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode) ||
      static_cast<uint64_t>(s.st_size) > kMostStartFileBytes) {
    return std::nullopt;
  }
  std::string text;
  // Tested again on what was read, since the file may have grown after lstat.
  if (!ReadFileContent(file, text) || text.size() > kMostStartFileBytes) return std::nullopt;
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

bool IsFileTheGameReads(std::string_view name) {
  static constexpr std::string_view kEndings[] = {".odf", ".but", ".scr", ".fon"};
  return std::any_of(std::begin(kEndings), std::end(kEndings),
                     [&](std::string_view ending) { return EndsWith(name, ending); });
}

// The digest covers names as well as contents, so renaming a file changes it too.
uint32_t FolderFilesDigest(const std::string& folder) {
  const std::string lines = FolderDigestLines(folder, {});
  return Crc32(std::vector<uint8_t>(lines.begin(), lines.end()));
}

std::string RecordingStartLines(std::string_view version) {
  ScriptCommand line{};
  line.kind = ScriptCommand::Kind::Version;
  line.text = std::string(version);
  std::string text = FormatScriptLine(line) + '\n';
  const std::string& data = DataFolder();
  if (!data.empty()) {
    line = ScriptCommand{};
    line.kind = ScriptCommand::Kind::DataDigest;
    line.crc = FolderFilesDigest(data);
    text += FormatScriptLine(line) + '\n';
  }
  for (const std::string& name : FolderEntryNames(GameFolder())) {
    // The name test comes first: a name that passes it is not empty, so name[0] exists.
    if (!IsFileTheGameReads(name) || name[0] == '.' || IsUnfinishedFileName(name)) continue;
    const auto bytes = PlainFileBytes(GameFolder() + "/" + name);
    if (!bytes) continue;
    if (!EndsWith(name, ".odf")) {  // the state file is the player's always
      if (data.empty()) continue;   // the folder holds the game's own files
      // A data folder copy that cannot be read or is too large counts as none, and the player's
      // file is then carried.
      if (const auto own = PlainFileBytes(data + "/" + name); own && *own == *bytes) continue;
    }
    line = ScriptCommand{};
    line.kind = ScriptCommand::Kind::StartFile;
    line.file = name;
    line.size = bytes->size();
    line.crc = Crc32(*bytes);
    text += FormatScriptLine(line) + '\n';
    for (const ScriptCommand& b : BytesCommands(*bytes)) text += FormatScriptLine(b) + '\n';
  }
  return text;
}

bool ReadRecordedStart(std::string_view script, RecordedStart& start, ScriptError& error) {
  start = RecordedStart{};
  error = ScriptError{0, {}};
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  std::optional<ScriptCommand> open;  // the start line whose bytes come now
  const auto fail = [&](int64_t line, const std::string& why) {
    error = ScriptError{line, why};
    return false;
  };
  // The bytes of the start line open are all there: told at that line when they are not its own.
  const auto close = [&] {
    if (!open) return true;
    const RecordedStart::File& f = start.files.back();
    if (f.bytes.size() != open->size || Crc32(f.bytes) != open->crc) {
      return fail(open->line, "start: " + Quoted(open->file) + " is not the " +
                                  std::to_string(open->size) +
                                  " bytes and the CRC-32 its line says");
    }
    open.reset();
    return true;
  };
  // The loop ends at the script's end and at a bad line alike; the error message tells them apart
  // below.
  while (NextScriptCommand(script, place, command, error) && command) {
    const ScriptCommand& c = *command;
    using Kind = ScriptCommand::Kind;
    // Any command but bytes ends the file being gathered, so a file cut short is told at its own
    // start line.
    if (c.kind != Kind::Bytes && !close()) return false;
    switch (c.kind) {
      case Kind::Version:
        start.carried = true;
        start.version = c.text;
        break;
      case Kind::DataDigest:
        start.carried = true;
        start.dataDigest = c.crc;
        break;
      case Kind::StartFile: {
        start.carried = true;
        if (!IsFileTheGameReads(c.file)) {
          return fail(c.line, "start: " + Quoted(c.file) +
                                  " is no file the game reads (a .odf, .but, .scr or .fon file)");
        }
        // Names differing only in case, such as "A.fon" and "a.FON", would be one file on a file
        // system that ignores case.
        for (const RecordedStart::File& f : start.files) {
          if (EqualIgnoringCase(f.name, c.file)) {
            return fail(c.line, "start: " + Quoted(c.file) + " is carried twice");
          }
        }
        start.files.push_back({c.file, {}});
        start.files.back().bytes.reserve(static_cast<std::size_t>(c.size));
        // A copy, because c refers to the command that the next turn of the loop overwrites.
        open = c;
        break;
      }
      case Kind::Bytes: {
        if (!open) return fail(c.line, "bytes follow no start line");
        std::vector<uint8_t>& bytes = start.files.back().bytes;
        // Tested before adding: with 8 of 10 bytes held, a line of 4 more is refused.
        if (bytes.size() + c.bytes.size() > open->size) {
          return fail(c.line, "start: " + Quoted(open->file) + " has more than its " +
                                  std::to_string(open->size) + " bytes");
        }
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        break;
      }
      default:
        break;
    }
  }
  if (!error.message.empty()) return false;
  // The last file may have no command after it to close it, so it is checked here.
  return close();
}

// Stops at the first failure; files already written stay in the folder.
bool WriteRecordedStart(const RecordedStart& start, const std::string& folder, std::string& why) {
  for (const RecordedStart::File& f : start.files) {
    // The names were checked: a bare name of a file the game reads, no folder, not hidden.
    if (!PutWholeFile(folder + "/" + f.name, f.bytes, 0600)) {
      why = f.name + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// A version or digest that the recording lacks, or a digest the caller lacks, counts as no
// difference.
std::vector<std::string> StartDifferences(const RecordedStart& start, std::string_view version,
                                          std::optional<uint32_t> dataDigest) {
  std::vector<std::string> differences;
  if (!start.version.empty() && start.version != version) {
    differences.push_back("it was recorded with version " + Quoted(start.version) +
                          " of the game, and this is " + std::string(version));
  }
  if (start.dataDigest && dataDigest && *start.dataDigest != *dataDigest) {
    differences.push_back("it was recorded with other pictures or fonts of the game's own");
  }
  return differences;
}

}  // namespace platform::replay
