// Scratch folders and whole files for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::vector<uint8_t> ReadFileBytes(const fs::path& file);
std::string ReadFileText(const fs::path& file);
void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes);

// The files in which two folders differ, one a line ("NAME differs", "NAME only in A"), or
// empty when every file is byte-identical.
std::string FolderDifferences(const fs::path& a, const fs::path& b);

}  // namespace testing_support
