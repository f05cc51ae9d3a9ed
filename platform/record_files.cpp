#include "platform/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/file_access.h"
#include "platform/whole_files.h"

namespace platform {

namespace {

using file_access::FailFromErrno;
using file_access::OpenRegularFile;
using file_access::ReadBytes;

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

struct RecordFilesState {
  std::map<int, OpenFile> open;
  bool saving = false;
  std::map<std::string, PendingFile> pending;  // by path
};

RecordFilesState files;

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
  const auto path = file_access::FindRecordFile(name);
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

}  // namespace platform
