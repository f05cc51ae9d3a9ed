#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <map>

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
  // The test hook: the failing change (counted from 1; 0 is none) and its error (0: killed).
  int faultAt = 0, faultError = 0, changes = 0;
};

FilesState files;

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

namespace {
FileLookup lastLookup;
}  // namespace

// The one place where the player's folder comes before the game's own files.
std::optional<std::string> FindFile(std::string_view name) {
  CheckName(name);
  lastLookup = FileLookup{std::string(name), files.game.folder};
  if (auto path = FindInFolder(files.game, name)) return path;
  lastLookup.foundIn = files.data.folder;
  if (auto path = FindInFolder(files.data, name)) return path;
  lastLookup.foundIn.clear();
  return std::nullopt;
}

const FileLookup& LastFileLookup() {
  return lastLookup;
}

std::optional<std::string> FirstFileMatching(std::string_view pattern) {
  if (auto entry = FirstMatchInFolder(files.game, pattern)) return entry;
  return FirstMatchInFolder(files.data, pattern);
}

namespace {

// Opens a file of the folder only when it is a regular file: a FIFO or a device would block or
// never end, a folder has no bytes. Without blocking, so that a FIFO cannot hold the opening.
int OpenRegularFile(const std::string& path, int flags, std::string_view name) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) FailFromErrno(errno, name);
  struct stat s {};
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    Fail(kBadFileMode, name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
  const int fd = OpenRegularFile(*path, O_RDONLY, name);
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

bool SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = ChangeAllowed() && ::fsync(dir) == 0;
  const int error = errno;
  ::close(dir);
  errno = error;
  return synced;
}

// A write, once begun, is finished before an interrupt, hang-up or terminate signal acts on the
// thread: a program that such a signal ends at once (the window's, at a second Ctrl+C) never
// leaves a save half done.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

bool PutWholeFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const SignalsHeldBack held;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string temporary = UnfinishedFileTemplate(path);
  if (!ChangeAllowed()) return false;
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool done = ChangeAllowed() && ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) &&
              ChangeAllowed() && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && !(ChangeAllowed() && ::rename(temporary.c_str(), path.c_str()) == 0)) {
    done = false;
    error = errno;
  }
  if (!done) {
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  return SyncFolder(nameAt == 0 ? "." : path.substr(0, nameAt));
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

void OpenRecordFile(int fileNumber, std::string_view name, Access access) {
  if (files.open.count(fileNumber) != 0) Fail(kPathFileAccessError, name);  // already open
  const auto path = FindRecordFile(name);
  if (!path) Fail(kFileNotFound, name);
  // A writer opens for reading too: holding its shared lock needs read access, and its records
  // start from the file's present content.
  const int fd = OpenRegularFile(*path, access == Access::Read ? O_RDONLY : O_RDWR, name);
  const off_t mine = access == Access::Read ? kReadingByte : kWritingByte;
  const off_t theirs = access == Access::Read ? kWritingByte : kReadingByte;
  if (LockHeldByOthers(fd, theirs) || !HoldSharedLock(fd, mine)) {
    ::close(fd);
    Fail(kPermissionDenied, name);
  }
  OpenFile f{fd, std::string(name), *path, access == Access::Write, {}};
  if (f.writing) {
    auto it = files.pending.find(*path);
    f.image =
        it != files.pending.end() ? it->second.opening.image : ReadBytes(fd, 0, SIZE_MAX, name);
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

namespace {
constexpr std::string_view kUnfinishedMark = "XXXXXX";  // what mkstemp fills in
}  // namespace

std::string UnfinishedFileTemplate(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(path.substr(0, nameAt)) + "." + std::string(path.substr(nameAt)) + "." +
         std::string(kUnfinishedMark);
}

bool IsUnfinishedFileName(std::string_view name) {
  // "." NAME "." and six of mkstemp's letters and digits.
  const std::size_t tail = kUnfinishedMark.size() + 1;
  if (name.size() < 2 + tail || name[0] != '.' || name[name.size() - tail] != '.') return false;
  return std::all_of(
      name.end() - static_cast<std::ptrdiff_t>(kUnfinishedMark.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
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
