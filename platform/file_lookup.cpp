#include "platform/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/error.h"
#include "platform/file_access.h"
#include "platform/record_files.h"

namespace platform {

namespace {

using file_access::Stamp;

// A folder's names, kept while the folder is unchanged.
struct FolderListing {
  std::string folder;
  std::vector<std::string> names;
  uint64_t stamp = 0;
  bool valid = false;
};

// The game folder's listing and the data folder's.
FolderListing game{".", {}, 0, false};
FolderListing data;  // the read-only data folder; no folder when its name is empty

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

// The folder's names, read again only when the folder's modification time changed, or when
// fresh is asked for: a name that was just made may not have moved the time on yet. A missing
// game folder is "Path not found"; a missing data folder has no names.
const std::vector<std::string>& Listing(FolderListing& l, bool fresh = false) {
  struct stat s {};
  if (l.folder.empty() || ::stat(l.folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) {
    l.names.clear();
    l.valid = false;
    if (&l == &game) Fail(kPathNotFound, l.folder);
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

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void SetGameFolder(std::string path) {
  CloseAllFiles();
  game.folder = path.empty() ? "." : std::move(path);
  game.valid = false;
}

const std::string& GameFolder() {
  return game.folder;
}

void SetDataFolder(std::string path) {
  data.folder = std::move(path);
  data.valid = false;
}

const std::string& DataFolder() {
  return data.folder;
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

}  // namespace

namespace {
FileLookup lastLookup;
}  // namespace

// The one place where the player's folder comes before the game's own files.
std::optional<std::string> FindFile(std::string_view name) {
  CheckName(name);
  lastLookup = FileLookup{std::string(name), game.folder};
  if (auto path = FindInFolder(game, name)) return path;
  lastLookup.foundIn = data.folder;
  if (auto path = FindInFolder(data, name)) return path;
  lastLookup.foundIn.clear();
  return std::nullopt;
}

const FileLookup& LastFileLookup() {
  return lastLookup;
}

std::optional<std::string> FirstFileMatching(std::string_view pattern) {
  if (auto entry = FirstMatchInFolder(game, pattern)) return entry;
  return FirstMatchInFolder(data, pattern);
}

namespace file_access {

// The record files are the game folder's alone: the data folder is never written.
std::optional<std::string> FindRecordFile(std::string_view name) {
  CheckName(name);
  return FindInFolder(game, name);
}

uint64_t Stamp(const struct stat& s) {
  return static_cast<uint64_t>(s.st_mtim.tv_sec) * 1000000000u +
         static_cast<uint64_t>(s.st_mtim.tv_nsec);
}

}  // namespace file_access

}  // namespace platform
