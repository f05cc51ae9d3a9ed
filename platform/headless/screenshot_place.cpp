#include "platform/headless/screenshot_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace platform::headless {

namespace {

struct Identity {
  dev_t device;
  ino_t inode;
  friend bool operator==(const Identity&, const Identity&) = default;
};

Identity IdentityOf(const struct stat& s) {
  return Identity{s.st_dev, s.st_ino};
}

// Every file met on the way from path to the file it names: each symbolic link of a chain and the
// file at its end, and the file as the system resolves the whole path.
void AddFilesOnTheWay(const std::string& path, std::vector<Identity>& files) {
  struct stat s {};
  if (::stat(path.c_str(), &s) == 0) files.push_back(IdentityOf(s));
  std::string step = path;
  constexpr int kMostLinks = 40;  // as the system follows them
  for (int link = 0; link < kMostLinks && ::lstat(step.c_str(), &s) == 0; ++link) {
    files.push_back(IdentityOf(s));
    if (!S_ISLNK(s.st_mode)) return;
    std::string target(static_cast<std::size_t>(s.st_size > 0 ? s.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(step.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return;
    target.resize(static_cast<std::size_t>(n));
    const std::size_t slash = step.rfind('/');
    step = target.starts_with('/') || slash == std::string::npos
               ? target
               : step.substr(0, slash + 1) + target;
  }
}

// The files the game reads or writes: everything in the game folder and the data folder, by the
// files their names lead to (a state file may be a link to a file below the run's folder).
std::vector<Identity> GamesFiles() {
  std::vector<Identity> files;
  for (const std::string& folder : {GameFolder(), DataFolder()}) {
    if (folder.empty()) continue;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") AddFilesOnTheWay(folder + "/" + name, files);
    }
    ::closedir(dir);
  }
  return files;
}

bool IsFolderOfTheGame(const struct stat& folder) {
  for (const std::string& game : {GameFolder(), DataFolder()}) {
    struct stat s {};
    if (!game.empty() && ::stat(game.c_str(), &s) == 0 && IdentityOf(s) == IdentityOf(folder)) {
      return true;
    }
  }
  return false;
}

// The folder part of path opened below start, one folder at a time; -1 with why.
int OpenFolderBelow(int start, std::string_view path, std::string& why) {
  int folder = ::fcntl(start, F_DUPFD_CLOEXEC, 0);
  if (folder < 0) {
    why = std::strerror(errno);
    return -1;
  }
  std::size_t from = 0;
  for (std::size_t slash; (slash = path.find('/', from)) != std::string_view::npos;
       from = slash + 1) {
    const std::string part(path.substr(from, slash - from));
    const int next =
        ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    struct stat s {};
    const bool link = next < 0 && ::fstatat(folder, part.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(s.st_mode);
    ::close(folder);
    if (next < 0) {
      why = link ? "the folder " + std::string(path.substr(0, slash)) +
                       " is a symbolic link; a screenshot's folders are real folders"
                 : std::strerror(error);
      return -1;
    }
    folder = next;
  }
  return folder;
}

}  // namespace

bool WriteScreenshotBelow(int start, std::string_view path, std::span<const uint8_t> png,
                          std::string& why) {
  const int folder = OpenFolderBelow(start, path, why);
  if (folder < 0) return false;
  const std::size_t slash = path.rfind('/');
  const std::string name(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  struct stat s {};
  bool allowed = ::fstat(folder, &s) == 0;
  if (!allowed) {
    why = std::strerror(errno);
  } else if (IsFolderOfTheGame(s)) {
    why = "it would be a file of the game folder";
    allowed = false;
  } else if (::fstatat(folder, name.c_str(), &s, AT_SYMLINK_NOFOLLOW) == 0) {
    const std::vector<Identity> games = GamesFiles();
    if (std::find(games.begin(), games.end(), IdentityOf(s)) != games.end()) {
      why = "it is a file the game reads or writes";
      allowed = false;
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (allowed && !PutWholeFileAt(folder, name, png, 0666 & ~mask)) {
    why = std::strerror(errno);
    allowed = false;
  }
  ::close(folder);
  return allowed;
}

}  // namespace platform::headless
