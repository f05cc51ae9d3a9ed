#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <map>
#include <random>

#include "platform/backend.h"
#include "platform/error.h"

namespace platform {

namespace {

struct OpenFile {
  int descriptor = -1;
  std::string name;
  std::string path;
  bool writing = false;
  // A write opening's records, which land in the file together when it closes.
  std::vector<uint8_t> image;
};

// A file changed by the write openings of a save in progress: its new content, and the opening
// that keeps its lock until the save lands.
struct PendingFile {
  OpenFile opening;
  mode_t mode = 0600;
};

// A folder's names, kept while the folder is unchanged.
struct FolderListing {
  std::string folder;
  std::vector<std::string> names;
  uint64_t stamp = 0;
  bool valid = false;
};

struct FilesState {
  FolderListing game{".", {}, 0, false};
  FolderListing data;  // the read-only data folder; no folder when its name is empty
  std::map<int, OpenFile> open;
  bool saving = false;
  std::map<std::string, PendingFile> pending;  // by path
  std::vector<std::string> ownNames;           // the files the programs write whole
  // The test hook: the failing change (counted from 1; 0 is none) and its error (0: killed).
  int faultAt = 0, faultError = 0, changes = 0;
};

FilesState files;

constexpr std::string_view kUnfinishedMark = "XXXXXX";  // the random part of a temporary name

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
// fresh is asked for: a name that was just made may not have moved the time on yet. A missing
// game folder is "Path not found"; a missing data folder has no names.
const std::vector<std::string>& Listing(FolderListing& l, bool fresh = false) {
  struct stat s {};
  if (l.folder.empty() || ::stat(l.folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) {
    l.names.clear();
    l.valid = false;
    if (&l == &files.game) Fail(kPathNotFound, l.folder);
    return l.names;
  }
  if (!fresh && l.valid && Stamp(s) == l.stamp) return l.names;
  l.names.clear();
  if (DIR* dir = ::opendir(l.folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") l.names.push_back(std::move(name));
    }
    ::closedir(dir);
  }
  std::sort(l.names.begin(), l.names.end());
  l.stamp = Stamp(s);
  l.valid = true;
  return l.names;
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
    case EROFS:  // a write-protected medium
      Fail(kPermissionDenied, name);
    case EISDIR:
    case ENXIO:  // a FIFO opened for writing with no reader
      Fail(kBadFileMode, name);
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
#ifdef __EMSCRIPTEN__
  // The browser's file system lives in the page's own memory: no other program opens its files,
  // and it keeps no record locks.
  (void)fd;
  (void)lock;
  return true;
#else
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#endif
}

OpenFile& Opened(int fileNumber) {
  auto it = files.open.find(fileNumber);
  if (it == files.open.end()) Fail(kBadFileMode);
  return it->second;
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void SetGameFolder(std::string path) {
  CloseAllFiles();
  files.game.folder = path.empty() ? "." : std::move(path);
  files.game.valid = false;
}

const std::string& GameFolder() {
  return files.game.folder;
}

void SetDataFolder(std::string path) {
  files.data.folder = std::move(path);
  files.data.valid = false;
}

const std::string& DataFolder() {
  return files.data.folder;
}

namespace {

std::optional<std::string> FindIn(const FolderListing& l, std::string_view name) {
  for (const auto& entry : l.names) {
    if (entry == name) return l.folder + "/" + entry;
  }
  for (const auto& entry : l.names) {
    if (EqualIgnoringCase(entry, name)) return l.folder + "/" + entry;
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

// The path of the file of one folder, looking at a fresh listing before saying there is none.
std::optional<std::string> FindInFolder(FolderListing& l, std::string_view name) {
  Listing(l);
  if (auto path = FindIn(l, name)) return path;
  Listing(l, true);
  return FindIn(l, name);
}

std::optional<std::string> FirstMatchInFolder(FolderListing& l, std::string_view pattern) {
  if (auto entry = FirstMatchIn(Listing(l), pattern)) return entry;
  return FirstMatchIn(Listing(l, true), pattern);
}

// The record files are the game folder's alone: the data folder is never written.
std::optional<std::string> FindRecordFile(std::string_view name) {
  CheckName(name);
  return FindInFolder(files.game, name);
}

}  // namespace

// The one place where the player's folder comes before the game's own files.
std::optional<std::string> FindFile(std::string_view name) {
  CheckName(name);
  if (auto path = FindInFolder(files.game, name)) return path;
  return FindInFolder(files.data, name);
}

std::optional<std::string> FirstFileMatching(std::string_view pattern) {
  if (auto entry = FirstMatchInFolder(files.game, pattern)) return entry;
  return FirstMatchInFolder(files.data, pattern);
}

namespace {

[[noreturn]] void FailNotPlain(std::string_view name) {
  FailWithMessage(
      kBadFileMode, name,
      std::string(ErrorMessage(kBadFileMode)) + ": " + std::string(name) + " is not a plain file");
}

// Opens a file of the folder only when it is a regular file: a FIFO or a device would block or
// never end, a folder has no bytes. Its type is looked at before it is opened, as opening a
// device may act on it; without blocking, so that a FIFO swapped in meanwhile cannot hold the
// opening either. size is the file's size.
int OpenRegularFile(const std::string& path, int flags, std::string_view name, uint64_t& size) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) FailFromErrno(errno, name);
  if (!S_ISREG(s.st_mode)) FailNotPlain(name);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) FailFromErrno(errno, name);
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    FailNotPlain(name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size = static_cast<uint64_t>(s.st_size);
  return fd;
}

// Up to most bytes of the open file from offset; the descriptor is closed on a failure.
std::vector<uint8_t> ReadBytes(int fd, std::size_t offset, std::size_t most,
                               std::string_view name) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (bytes.size() < most) {
    const std::size_t want = std::min(sizeof chunk, most - bytes.size());
    const ssize_t n = ::pread(fd, chunk, want, static_cast<off_t>(offset + bytes.size()));
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      FailFromErrno(error, name);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(std::string_view name) {
  return ReadFilePart(name, 0, SIZE_MAX);
}

std::vector<uint8_t> ReadFilePart(std::string_view name, std::size_t offset, std::size_t most) {
  const auto path = FindFile(name);
  if (!path) Fail(kFileNotFound, name);
  uint64_t size = 0;
  const int fd = OpenRegularFile(*path, O_RDONLY, name, size);
  std::vector<uint8_t> bytes = ReadBytes(fd, offset, most, name);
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

namespace {

// Every call that changes a file goes through here, so that a test can fail or end the program
// at any one of them.
bool ChangeAllowed() {
  ++files.changes;
  if (files.faultAt == 0 || files.changes != files.faultAt) return true;
  files.faultAt = 0;
  if (files.faultError == 0) ::_exit(kKilledAtFileChange);
  errno = files.faultError;
  return false;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!ChangeAllowed()) return false;
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A fresh, unused name for a file written whole beside name in the folder, made there (exclusive,
// never through a symbolic link); -1 with errno when none can be made.
int MakeUnfinishedFile(int folder, std::string_view name, std::string& temporary) {
  static std::mt19937 random{std::random_device{}()};
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string pattern = UnfinishedFileTemplate(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = pattern;
    for (std::size_t i = temporary.size() - kUnfinishedMark.size(); i < temporary.size(); ++i) {
      temporary[i] = kLetters[random() % kLetters.size()];
    }
    const int fd = ::openat(folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool PutWholeFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const std::size_t slash = path.rfind('/');
  const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool done = PutWholeFileAt(
      folder, std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1), bytes,
      mode);
  const int error = errno;
  ::close(folder);
  errno = error;
  return done;
}

bool PutWholeFileAt(int folder, std::string_view name, std::span<const uint8_t> bytes,
                    mode_t mode) {
  const std::string target(name);
  std::string temporary;
  if (!ChangeAllowed()) return false;
  const int fd = MakeUnfinishedFile(folder, name, temporary);
  if (fd < 0) return false;
  bool done = ChangeAllowed() && ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) &&
              ChangeAllowed() && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done &&
      !(ChangeAllowed() && ::renameat(folder, temporary.c_str(), folder, target.c_str()) == 0)) {
    done = false;
    error = errno;
  }
  if (!done) {
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    return false;
  }
  return ChangeAllowed() && ::fsync(folder) == 0;
}

namespace {

// Puts the whole new content in place of the game folder's file at path; whatever ends it
// early, the old file stays whole.
void Land(OpenFile& f, mode_t mode) {
  if (!PutWholeFile(f.path, f.image, mode)) FailFromErrno(errno, f.name);
}

void Release(OpenFile& f) {
  if (f.descriptor >= 0) ::close(f.descriptor);
  f.descriptor = -1;
}

std::string EntryName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

void OpenRecordFile(int fileNumber, std::string_view name, Access access, uint64_t mostBytes) {
  if (files.open.count(fileNumber) != 0) Fail(kPathFileAccessError, name);  // already open
  const auto path = FindRecordFile(name);
  if (!path) Fail(kFileNotFound, name);
  // A writer opens for reading too: holding its shared lock needs read access, and its records
  // start from the file's present content.
  uint64_t size = 0;
  const int fd = OpenRegularFile(*path, access == Access::Read ? O_RDONLY : O_RDWR, name, size);
  if (size > mostBytes) {
    ::close(fd);
    FailWithMessage(kBadFileMode, name,
                    std::string(name) + " is " + std::to_string(size) +
                        " bytes, more than such a file can be (at most " +
                        std::to_string(mostBytes) + ")");
  }
  const off_t mine = access == Access::Read ? kReadingByte : kWritingByte;
  const off_t theirs = access == Access::Read ? kWritingByte : kReadingByte;
  if (LockHeldByOthers(fd, theirs) || !HoldSharedLock(fd, mine)) {
    ::close(fd);
    Fail(kPermissionDenied, name);
  }
  OpenFile f{fd, std::string(name), *path, access == Access::Write, {}};
  if (f.writing) {
    // A later opening of a save takes the save's content over, and gives it back at its close:
    // one copy of the file however many openings the save makes.
    auto it = files.pending.find(*path);
    f.image =
        it != files.pending.end()
            ? std::move(it->second.opening.image)
            : ReadBytes(fd, 0, static_cast<std::size_t>(std::min<uint64_t>(mostBytes, SIZE_MAX)),
                        name);
  }
  files.open[fileNumber] = std::move(f);
}

// The file of a record access and where the record starts.
static std::pair<OpenFile&, std::size_t> RecordPlace(int fileNumber, int record,
                                                     std::size_t valueSize) {
  OpenFile& f = Opened(fileNumber);
  if (record < 1 || valueSize > static_cast<std::size_t>(kRecordLength)) {
    Fail(kIllegalFunctionCall, f.name);
  }
  return {f, static_cast<std::size_t>(record - 1) * kRecordLength};
}

void GetRecord(int fileNumber, int record, std::span<uint8_t> value) {
  auto [f, offset] = RecordPlace(fileNumber, record, value.size());
  if (f.writing) {
    if (offset + value.size() > f.image.size()) Fail(kInputPastEnd, f.name);
    std::copy_n(f.image.begin() + static_cast<std::ptrdiff_t>(offset), value.size(), value.begin());
    return;
  }
  const ssize_t n = ::pread(f.descriptor, value.data(), value.size(), static_cast<off_t>(offset));
  if (n < 0) FailFromErrno(errno, f.name);
  if (static_cast<std::size_t>(n) != value.size()) Fail(kInputPastEnd, f.name);
}

void PutRecord(int fileNumber, int record, std::span<const uint8_t> value) {
  auto [f, offset] = RecordPlace(fileNumber, record, value.size());
  if (!f.writing) Fail(kBadFileMode, f.name);
  if (f.image.size() < offset + value.size()) f.image.resize(offset + value.size());
  std::copy(value.begin(), value.end(), f.image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void CloseFile(int fileNumber) {
  auto it = files.open.find(fileNumber);
  if (it == files.open.end()) return;
  OpenFile f = std::move(it->second);
  files.open.erase(it);
  if (!f.writing) {
    Release(f);
    return;
  }
  struct stat s {};
  const mode_t mode = ::fstat(f.descriptor, &s) == 0 ? (s.st_mode & 07777) : 0600;
  if (files.saving) {
    // The save's first opening keeps its lock until the save lands; later ones hand over.
    auto [p, fresh] = files.pending.try_emplace(f.path);
    if (fresh) {
      p->second.mode = mode;
      p->second.opening = std::move(f);
    } else {
      p->second.opening.image = std::move(f.image);
      Release(f);
    }
    return;
  }
  try {
    Land(f, mode);
  } catch (...) {
    Release(f);
    throw;
  }
  Release(f);
  SaveLanded({EntryName(f.path)});
}

void CloseAllFiles() {
  // Unfinished writes are dropped: the file keeps what it held.
  for (auto& [number, f] : files.open) Release(f);
  files.open.clear();
  for (auto& [path, p] : files.pending) Release(p.opening);
  files.pending.clear();
  files.saving = false;
}

void BeginSave() {
  files.saving = true;
}

void FinishSave() {
  files.saving = false;
  auto pending = std::move(files.pending);
  files.pending.clear();
  try {
    for (auto& [path, p] : pending) Land(p.opening, p.mode);
  } catch (...) {
    for (auto& [path, p] : pending) Release(p.opening);
    throw;
  }
  std::vector<std::string> landed;
  for (auto& [path, p] : pending) {
    Release(p.opening);
    landed.push_back(EntryName(path));
  }
  if (!landed.empty()) SaveLanded(landed);
}

std::string UnfinishedFileTemplate(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view name = path.substr(nameAt);
  // Room for the dots and the mark within the longest name a folder takes.
  constexpr std::size_t kLongestName = NAME_MAX;
  const std::size_t room = kLongestName - 2 - kUnfinishedMark.size();
  if (name.size() > room) name = name.substr(0, room);
  return std::string(path.substr(0, nameAt)) + "." + std::string(name) + "." +
         std::string(kUnfinishedMark);
}

void SetOwnFileNames(std::vector<std::string> names) {
  files.ownNames = std::move(names);
}

bool IsUnfinishedFileName(std::string_view name) {
  // "." NAME "." and six random letters and digits.
  const std::size_t tail = kUnfinishedMark.size() + 1;
  if (name.size() < 2 + tail || name[0] != '.' || name[name.size() - tail] != '.') return false;
  const bool random = std::all_of(
      name.end() - static_cast<std::ptrdiff_t>(kUnfinishedMark.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
  const std::string_view written = name.substr(1, name.size() - 1 - tail);
  return random &&
         std::any_of(files.ownNames.begin(), files.ownNames.end(),
                     [&](const std::string& own) { return EqualIgnoringCase(own, written); });
}

void FailFileChangeForTesting(int change, int error) {
  files.faultAt = change;
  files.faultError = error;
  files.changes = 0;
}

int FileChangesForTesting() {
  return files.changes;
}

}  // namespace platform
