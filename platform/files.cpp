#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>

#include "platform/error.h"

namespace platform {

namespace {

struct OpenFile {
  int descriptor = -1;
  std::string name;
};

struct FilesState {
  std::string folder = ".";
  // The folder's listing, kept while the folder is unchanged.
  std::vector<std::string> listing;
  uint64_t listingStamp = 0;
  bool listingValid = false;
  std::map<int, OpenFile> open;
};

FilesState files;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchesPattern(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  const bool same = pattern[0] == '?' || EqualIgnoringCase(pattern.substr(0, 1), name.substr(0, 1));
  return same && MatchesPattern(pattern.substr(1), name.substr(1));
}

void CheckName(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
      name == "." || name == "..") {
    Fail(kBadFileName, name);
  }
}

uint64_t Stamp(const struct stat& s) {
  return static_cast<uint64_t>(s.st_mtim.tv_sec) * 1000000000u +
         static_cast<uint64_t>(s.st_mtim.tv_nsec);
}

// The folder's names, read again only when the folder's modification time changed, or when
// fresh is asked for: a name that was just made may not have moved the time on yet.
const std::vector<std::string>& Listing(bool fresh = false) {
  struct stat s {};
  if (::stat(files.folder.c_str(), &s) != 0) {
    files.listing.clear();
    files.listingValid = false;
    return files.listing;
  }
  if (!fresh && files.listingValid && Stamp(s) == files.listingStamp) return files.listing;
  files.listing.clear();
  if (DIR* dir = ::opendir(files.folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") files.listing.push_back(std::move(name));
    }
    ::closedir(dir);
  }
  std::sort(files.listing.begin(), files.listing.end());
  files.listingStamp = Stamp(s);
  files.listingValid = true;
  return files.listing;
}

std::string PathOf(std::string_view entry) {
  return files.folder + "/" + std::string(entry);
}

[[noreturn]] void FailFromErrno(int error, std::string_view name) {
  switch (error) {
    case ENOENT:
      Fail(kFileNotFound, name);
    case ENOSPC:
    case EDQUOT:
      Fail(kDiskFull, name);
    case EACCES:
    case EPERM:
      Fail(kPermissionDenied, name);
    default:
      Fail(kPathFileAccessError, name);
  }
}

// Sharing modes as advisory record locks far past any data: a reader holds a shared lock on the
// reading byte and a writer on the writing byte; an opener tests the other one.
constexpr off_t kReadingByte = off_t{1} << 40;
constexpr off_t kWritingByte = kReadingByte + 1;

struct flock OneByte(short type, off_t byte) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return lock;
}

bool LockHeldByOthers(int fd, off_t byte) {
  struct flock probe = OneByte(F_WRLCK, byte);
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

bool HoldSharedLock(int fd, off_t byte) {
  struct flock lock = OneByte(F_RDLCK, byte);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

OpenFile& Opened(int fileNumber) {
  auto it = files.open.find(fileNumber);
  if (it == files.open.end()) Fail(kBadFileMode);
  return it->second;
}

}  // namespace

void SetGameFolder(std::string path) {
  CloseAllFiles();
  files.folder = path.empty() ? "." : std::move(path);
  files.listingValid = false;
}

const std::string& GameFolder() {
  return files.folder;
}

namespace {

std::optional<std::string> FindIn(const std::vector<std::string>& listing, std::string_view name) {
  for (const auto& entry : listing) {
    if (entry == name) return PathOf(entry);
  }
  for (const auto& entry : listing) {
    if (EqualIgnoringCase(entry, name)) return PathOf(entry);
  }
  return std::nullopt;
}

std::optional<std::string> FirstMatchIn(const std::vector<std::string>& listing,
                                        std::string_view pattern) {
  for (const auto& entry : listing) {
    if (MatchesPattern(pattern, entry)) return entry;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFile(std::string_view name) {
  CheckName(name);
  if (auto path = FindIn(Listing(), name)) return path;
  return FindIn(Listing(true), name);
}

std::optional<std::string> FirstFileMatching(std::string_view pattern) {
  if (auto entry = FirstMatchIn(Listing(), pattern)) return entry;
  return FirstMatchIn(Listing(true), pattern);
}

std::vector<uint8_t> ReadWholeFile(std::string_view name) {
  const auto path = FindFile(name);
  if (!path) Fail(kFileNotFound, name);
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailFromErrno(errno, name);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      FailFromErrno(error, name);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

std::optional<FileIdentity> IdentifyFile(std::string_view name) {
  const auto path = FindFile(name);
  if (!path) return std::nullopt;
  struct stat s {};
  if (::stat(path->c_str(), &s) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(s.st_size), Stamp(s), static_cast<uint64_t>(s.st_ino)};
}

void OpenRecordFile(int fileNumber, std::string_view name, Access access) {
  if (files.open.count(fileNumber) != 0) Fail(kPathFileAccessError, name);  // already open
  const auto path = FindFile(name);
  if (!path) Fail(kFileNotFound, name);
  // A writer opens for reading too: holding its shared lock needs read access.
  const int fd = ::open(path->c_str(), (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) FailFromErrno(errno, name);
  const off_t mine = access == Access::Read ? kReadingByte : kWritingByte;
  const off_t theirs = access == Access::Read ? kWritingByte : kReadingByte;
  if (LockHeldByOthers(fd, theirs) || !HoldSharedLock(fd, mine)) {
    ::close(fd);
    Fail(kPermissionDenied, name);
  }
  files.open[fileNumber] = OpenFile{fd, std::string(name)};
}

// The file of a record access and where the record starts.
static std::pair<OpenFile&, off_t> RecordPlace(int fileNumber, int record, std::size_t valueSize) {
  OpenFile& f = Opened(fileNumber);
  if (record < 1 || valueSize > static_cast<std::size_t>(kRecordLength)) {
    Fail(kIllegalFunctionCall, f.name);
  }
  return {f, static_cast<off_t>(record - 1) * kRecordLength};
}

void GetRecord(int fileNumber, int record, std::span<uint8_t> value) {
  auto [f, offset] = RecordPlace(fileNumber, record, value.size());
  const ssize_t n = ::pread(f.descriptor, value.data(), value.size(), offset);
  if (n < 0) FailFromErrno(errno, f.name);
  if (static_cast<std::size_t>(n) != value.size()) Fail(kInputPastEnd, f.name);
}

void PutRecord(int fileNumber, int record, std::span<const uint8_t> value) {
  auto [f, offset] = RecordPlace(fileNumber, record, value.size());
  const ssize_t n = ::pwrite(f.descriptor, value.data(), value.size(), offset);
  if (n < 0) FailFromErrno(errno, f.name);
  if (static_cast<std::size_t>(n) != value.size()) Fail(kDiskFull, f.name);
}

void CloseFile(int fileNumber) {
  auto it = files.open.find(fileNumber);
  if (it == files.open.end()) return;
  ::close(it->second.descriptor);
  files.open.erase(it);
}

void CloseAllFiles() {
  for (auto& [number, f] : files.open) ::close(f.descriptor);
  files.open.clear();
}

}  // namespace platform
