/*
 * Gives tests scratch folders with unique names, and reads, writes and compares files whole. Files
 * are opened in binary mode, so bytes and line ends arrive unchanged, and FolderDifferences can
 * rest its comparison on ReadFileBytes.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace testing_support {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // Process id, counter and random number together keep the name apart from those of other
  // processes, other objects and leftovers.
  path_ = fs::temp_directory_path() / ("korvell-test-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(rd()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // Failure to remove is dropped, since a destructor must not throw.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<uint8_t> ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A file that cannot be opened reads as empty text.
std::string ReadFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The first pass finds files missing from b or different there; the second needs to look only for
// names missing from a. With x and y in a, and y and z in b, x and z are reported once each, and y
// only if its bytes differ. Lines follow directory order, which is unspecified.
std::string FolderDifferences(const fs::path& a, const fs::path& b) {
  std::string differences;
  for (const auto& entry : fs::directory_iterator(a)) {
    const fs::path other = b / entry.path().filename();
    if (!fs::exists(other)) {
      differences += entry.path().filename().string() + " only in " + a.string() + "\n";
    } else if (ReadFileBytes(entry.path()) != ReadFileBytes(other)) {
      differences += entry.path().filename().string() + " differs\n";
    }
  }
  for (const auto& entry : fs::directory_iterator(b)) {
    if (!fs::exists(a / entry.path().filename())) {
      differences += entry.path().filename().string() + " only in " + b.string() + "\n";
    }
  }
  return differences;
}

}  // namespace testing_support
