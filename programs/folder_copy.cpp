/*
 * Fills a fresh temporary folder with the regular files at the top level of another, and deletes
 * it with the object.
 */
#include "programs/folder_copy.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/files.h"

namespace programs {

namespace fs = std::filesystem;

bool FolderCopy::Make(const std::string& from, std::string& why) {
  std::string pattern = (fs::temp_directory_path() / "korvell-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  // Kept before any copying, so that the destructor removes the folder even when a copy fails.
  path_ = pattern;
  std::error_code e;
  if (from.empty()) return true;
  for (const auto& entry : fs::directory_iterator(from, e)) {
    std::error_code f;
    if (platform::IsUnfinishedFileName(entry.path().filename().string())) continue;
    if (entry.is_regular_file(f) &&
        !fs::copy_file(entry.path(), path_ / entry.path().filename(), f)) {
      why = entry.path().string() + ": " + f.message();
      return false;
    }
  }
  // When from cannot be opened the iterator equals the end: the loop is skipped and e tells why.
  if (e) why = from + ": " + e.message();
  return !e;
}

FolderCopy::~FolderCopy() {
  std::error_code e;
  if (!path_.empty()) fs::remove_all(path_, e);
}

}  // namespace programs
