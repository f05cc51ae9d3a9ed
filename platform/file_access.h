// What the modules of the file service share with each other, and nothing outside them uses.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::file_access {

// The path of the game folder's file (never the data folder's) whose name equals name in any
// letter case, or nothing; a name with a path separator is "Bad file name".
std::optional<std::string> FindRecordFile(std::string_view name);

// Ends the run with the file service's message for a system error on the named file.
[[noreturn]] void FailFromErrno(int error, std::string_view name);

// Opens the file at path only when it is a regular file ("Bad file mode ... is not a plain file"
// for anything else); size is its size.
int OpenRegularFile(const std::string& path, int flags, std::string_view name, uint64_t& size);

// Up to most bytes of the open file from offset; the descriptor is closed on a failure.
std::vector<uint8_t> ReadBytes(int fd, std::size_t offset, std::size_t most, std::string_view name);

// A file's modification time in nanoseconds.
uint64_t Stamp(const struct stat& s);

}  // namespace platform::file_access
