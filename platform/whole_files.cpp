#include "platform/whole_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <random>

#include "platform/error.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"

namespace platform {

namespace {

std::vector<std::string> ownNames;  // the files the programs write whole
// The test hook: the failing change (counted from 1; 0 is none) and its error (0: killed).
int faultAt = 0, faultError = 0, changes = 0;

constexpr std::string_view kUnfinishedMark = "XXXXXX";  // the random part of a temporary name

[[noreturn]] void FailNotPlain(std::string_view name) {
  FailWithMessage(
      kBadFileMode, name,
      std::string(ErrorMessage(kBadFileMode)) + ": " + std::string(name) + " is not a plain file");
}

}  // namespace

namespace file_access {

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

}  // namespace file_access

using file_access::FailFromErrno;
using file_access::OpenRegularFile;
using file_access::ReadBytes;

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
  return FileIdentity{static_cast<uint64_t>(s.st_size), file_access::Stamp(s),
                      static_cast<uint64_t>(s.st_ino)};
}

namespace {

// Every call that changes a file goes through here, so that a test can fail or end the program
// at any one of them.
bool ChangeAllowed() {
  ++changes;
  if (faultAt == 0 || changes != faultAt) return true;
  faultAt = 0;
  if (faultError == 0) ::_exit(kKilledAtFileChange);
  errno = faultError;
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
  const SignalsHeldBack held;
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
  ownNames = std::move(names);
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
  return random && std::any_of(ownNames.begin(), ownNames.end(), [&](const std::string& own) {
           return EqualIgnoringCase(own, written);
         });
}

void FailFileChangeForTesting(int change, int error) {
  faultAt = change;
  faultError = error;
  changes = 0;
}

int FileChangesForTesting() {
  return changes;
}

}  // namespace platform
