// A copy of a game folder's files in a fresh temporary folder, removed when the object goes: the
// folder a replay plays on, so that the player's own files are never touched.
//
// A game may be playing in the folder meanwhile: each of its files is replaced whole, by a
// rename, so that a file copied is its old content or its new; the file of a write in progress
// (or cut short) is left out, as it may be gone before it is copied.
#pragma once

#include <filesystem>
#include <string>

namespace programs {

class FolderCopy {
 public:
  FolderCopy() = default;
  FolderCopy(const FolderCopy&) = delete;
  FolderCopy& operator=(const FolderCopy&) = delete;
  ~FolderCopy();

  // A copy of from, or an empty folder when from is empty. False, with the reason, when the
  // folder cannot be made or a file cannot be copied.
  bool Make(const std::string& from, std::string& why);
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace programs
