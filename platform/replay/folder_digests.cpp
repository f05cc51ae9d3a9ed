#include "platform/replay/folder_digests.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/files.h"
#include "platform/quoted_text.h"
#include "platform/replay/script.h"

namespace platform::replay {

namespace {

// The plain files of the folder (not symlinks), by name, except the recording itself and the
// files of writes in progress or cut short, which are no part of the game.
std::vector<std::string> FolderFiles(const std::string& folder, const std::string& except) {
  struct stat left {};
  const bool leaveOut = !except.empty() && ::stat(except.c_str(), &left) == 0;
  std::vector<std::string> files;
  for (const std::string& name : FolderEntryNames(folder)) {
    const std::string path = folder + "/" + name;
    struct stat s {};
    if (IsUnfinishedFileName(name) || ::lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) {
      continue;
    }
    if (leaveOut && s.st_dev == left.st_dev && s.st_ino == left.st_ino) continue;
    files.push_back(path);
  }
  return files;
}

// A file's size and CRC-32, as a digest line gives them.
struct FileDigest {
  uint64_t size = 0;
  uint32_t crc = 0;
};

enum class Opened { Plain, Missing, NotPlain, Unreadable };

// Opens a plain file for reading: not through a symlink, and only a regular file (a FIFO would
// hold the opening, a device would never end). Its type is looked at first, as opening a device
// may act on it.
Opened OpenPlainFile(const std::string& file, int& fd) {
  fd = -1;
  struct stat kind {};
  if (::lstat(file.c_str(), &kind) != 0)
    return errno == ENOENT ? Opened::Missing : Opened::Unreadable;
  if (!S_ISREG(kind.st_mode)) return Opened::NotPlain;
  fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT  ? Opened::Missing
           : errno == ELOOP ? Opened::NotPlain
                            : Opened::Unreadable;
  }
  struct stat s {};
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    fd = -1;
    return Opened::NotPlain;
  }
  return Opened::Plain;
}

// The digest of an open file, read in pieces: a file of any size takes little memory. False when
// reading fails (errno tells why).
bool DigestOfFile(int fd, FileDigest& digest) {
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t size = 0;
  std::vector<Bytef> piece(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    crc = crc32(crc, piece.data(), static_cast<uInt>(n));
    size += static_cast<uint64_t>(n);
  }
  digest = FileDigest{size, static_cast<uint32_t>(crc)};
  return true;
}

// A name a script line can hold as one word.
bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](char c) { return c > ' ' && c < 0x7F && c != '#'; });
}

// The file of the folder whose name equals name in any letter case, as the game looks its files
// up (an exact match first); the name itself when there is none.
std::string FileIgnoringCase(const std::string& folder, const std::string& name) {
  const std::string exact = folder + "/" + name;
  struct stat s {};
  if (::lstat(exact.c_str(), &s) == 0) return exact;
  for (const std::string& entry : FolderEntryNames(folder)) {
    if (EqualIgnoringCase(entry, name)) return folder + "/" + entry;
  }
  return exact;
}

}  // namespace

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FolderDigestLines(const std::string& folder, const std::string& except) {
  std::string text;
  for (const std::string& file : FolderFiles(folder, except)) {
    const std::string name = file.substr(folder.size() + 1);
    int fd = -1;
    if (!PlainName(name) || OpenPlainFile(file, fd) != Opened::Plain) continue;
    FileDigest d;
    const bool read = DigestOfFile(fd, d);
    ::close(fd);
    if (!read) continue;
    ScriptCommand digest{};
    digest.kind = ScriptCommand::Kind::Digest;
    digest.file = name;
    digest.size = d.size;
    digest.crc = d.crc;
    text += FormatScriptLine(digest) + '\n';
  }
  return text;
}

std::vector<std::string> FolderDifferences(std::string_view script, const std::string& folder) {
  std::vector<std::string> differences;
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  ScriptError error{};
  while (NextScriptCommand(script, place, command, error) && command) {
    const ScriptCommand& c = *command;
    if (c.kind != ScriptCommand::Kind::Digest) continue;
    // The name is a bare one (checked with the script): the file is in the folder. It came from
    // the script's file, which may be a stranger's: it is quoted safely.
    const std::string name = Quoted(c.file);
    int fd = -1;
    switch (OpenPlainFile(FileIgnoringCase(folder, c.file), fd)) {
      case Opened::Missing:
        differences.push_back(name + " is missing");
        continue;
      case Opened::NotPlain:
        differences.push_back(name + " is not a plain file");
        continue;
      case Opened::Unreadable:
        differences.push_back(name + " cannot be read: " + std::strerror(errno));
        continue;
      case Opened::Plain:
        break;
    }
    struct stat s {};
    FileDigest d;
    if (::fstat(fd, &s) == 0 && static_cast<uint64_t>(s.st_size) != c.size) {
      differences.push_back(name + " differs");  // no need to read it
    } else if (!DigestOfFile(fd, d)) {
      differences.push_back(name + " cannot be read: " + std::strerror(errno));
    } else if (d.size != c.size || d.crc != c.crc) {
      differences.push_back(name + " differs");
    }
    ::close(fd);
  }
  return differences;
}

}  // namespace platform::replay
