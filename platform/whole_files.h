// Whole files of the game folder: read at once, and written whole so that a kill, a power cut or
// a full disk leaves the old file or the new one, never a mix; with the names of what a write cut
// short leaves, and a hook that lets the tests fail or kill any one change of a file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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

// Writes bytes as the whole file at path, in any folder, as the game folder's files are written:
// into a fresh ".NAME.XXXXXX" beside it, synced, renamed over NAME (a symlink there is replaced,
// not followed), then the folder synced. False, with errno, when it fails; the old file is then
// whole and nothing is left beside it (only a failing sync of the folder comes after the rename).
// Interrupt, hang-up and terminate signals to the calling thread wait until the write is done.
bool PutWholeFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode);
// The same inside the open folder: nothing is looked up by a path, so that a folder on the way
// that is swapped meanwhile cannot send the write elsewhere. name is a bare file name.
bool PutWholeFileAt(int folder, std::string_view name, std::span<const uint8_t> bytes, mode_t mode);

// A file written whole goes first to a fresh ".NAME.XXXXXX" beside NAME (six random letters and
// digits in place of the X's; a name too long for that is cut so that the whole fits), then is
// renamed over NAME; a program killed in between leaves that file behind.
// UnfinishedFileTemplate gives that name, with its X's, for a path.
std::string UnfinishedFileTemplate(std::string_view path);

// The files that the game's programs write whole into a game folder, by name: the state file,
// and what the asset tool writes there. Each program names them at its start (none before).
void SetOwnFileNames(std::vector<std::string> names);
// Whether name is what a write of one of the own files, cut short, left beside it: ".NAME." and
// six letters or digits, NAME one of them in any letter case. Anything else, a look-alike of
// another file among them, is somebody else's.
bool IsUnfinishedFileName(std::string_view name);

// For tests: the change-th call that changes a file from now on (counted from 1) fails with
// error, or, with error 0, ends the program at once with status kKilledAtFileChange, as a kill
// or a power cut would. FileChangesForTesting counts the calls made since.
constexpr int kKilledAtFileChange = 86;
void FailFileChangeForTesting(int change, int error);
int FileChangesForTesting();

}  // namespace platform
