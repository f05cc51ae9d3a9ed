// Files of the game folder: random-access record files, whole-file reads and name patterns.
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

// The whole file; "File not found" when there is none. Only regular files are read: anything
// else (a folder, a FIFO, a device) is "Bad file mode". A missing game folder is "Path not found".
std::vector<uint8_t> ReadWholeFile(std::string_view name);
// At most `most` bytes of the file from offset (fewer when the file ends first).
std::vector<uint8_t> ReadFilePart(std::string_view name, std::size_t offset, std::size_t most);

// Tells whether a file changed: its size, modification time and inode.
struct FileIdentity {
  uint64_t size = 0, modifiedNs = 0, inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentifyFile(std::string_view name);

// Random-access files of fixed-size records, numbered by the program like its file numbers.
// Read opening: read access, other openers denied write access. Write opening: write access,
// other openers denied read access. A conflicting opener gets "Permission denied". Neither
// opening creates a missing file: it is "File not found".
//
// The records written by a write opening land in the file together when it is closed: the
// whole file is written afresh beside it and put in its place, so that the file holds either
// its old content or the new, never a mix, and the new content is on the disk when CloseFile
// returns. A failure there ("Disk full", "Permission denied" for a write-protected folder or
// medium) leaves the old file whole.
enum class Access { Read, Write };
constexpr int kRecordLength = 128;
void OpenRecordFile(int fileNumber, std::string_view name, Access access);
// Fills value from the start of record (numbered from 1); "Input past end of file" when the file
// ends before the value does.
void GetRecord(int fileNumber, int record, std::span<uint8_t> value);
// Stores value at the start of record; the rest of the record is left as it was.
void PutRecord(int fileNumber, int record, std::span<const uint8_t> value);
void CloseFile(int fileNumber);
// Closes every file; writes not yet landed are dropped.
void CloseAllFiles();

// A save of several write openings: from BeginSave, the openings' records are kept back, and
// FinishSave lands all of them at once (a failure in between leaves every file as it was).
void BeginSave();
void FinishSave();

// Writes bytes as the whole file at path, in any folder, as the game folder's files are written:
// into a fresh ".NAME.XXXXXX" beside it, synced, renamed over NAME (a symlink there is replaced,
// not followed), then the folder synced. False, with errno, when it fails; the old file is then
// whole and nothing is left beside it (only a failing sync of the folder comes after the rename).
// Interrupt, hang-up and terminate signals to the calling thread wait until it returns.
bool PutWholeFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode);

// A file written whole goes first to a fresh ".NAME.XXXXXX" beside NAME (mkstemp fills in the
// six X's), then is renamed over NAME; a program killed in between leaves that file behind.
// UnfinishedFileTemplate gives the name to hand to mkstemp for a path; IsUnfinishedFileName tells
// a name that such a write made, and nothing else.
std::string UnfinishedFileTemplate(std::string_view path);
bool IsUnfinishedFileName(std::string_view name);

// For tests: the change-th call that changes a file from now on (counted from 1) fails with
// error, or, with error 0, ends the program at once with status kKilledAtFileChange, as a kill
// or a power cut would. FileChangesForTesting counts the calls made since.
constexpr int kKilledAtFileChange = 86;
void FailFileChangeForTesting(int change, int error);
int FileChangesForTesting();

}  // namespace platform
