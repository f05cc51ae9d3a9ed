#include "platform/folder_hold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

namespace {

int heldFolder = -1;  // the descriptor of the folder held, whose lock is the hold

// Removes the regular files of the folder that a write cut short left; a symbolic link or a
// folder of such a name is not one of ours.
void RemoveUnfinishedFiles(int folder) {
  const int listing = ::dup(folder);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsUnfinishedFileName(entry->d_name)) continue;
    struct stat s {};
    if (::fstatat(folder, entry->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(s.st_mode)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

}  // namespace

FolderHold HoldGameFolder(const std::string& dir) {
  ReleaseGameFolder();
  const int folder = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return FolderHold::NotHeld;
  int locked;
  do {
    locked = ::flock(folder, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(folder);
    return error == EWOULDBLOCK ? FolderHold::InUse : FolderHold::NotHeld;
  }
  heldFolder = folder;
  RemoveUnfinishedFiles(folder);
  return FolderHold::Held;
}

void ReleaseGameFolder() {
  if (heldFolder >= 0) ::close(heldFolder);
  heldFolder = -1;
}

}  // namespace platform
