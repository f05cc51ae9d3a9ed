// Helpers shared by the tests: game folders, headless runs, the state file and screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/money.h"

namespace testing_support {

namespace fs = std::filesystem;

// The number of the platform error that f fails with, or 0 when it does not fail.
int ErrorNumberOf(const std::function<void()>& f);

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

// A game folder made by korvell-assets: every picture, the font library, a first-install state.
void MakeGameFolder(const fs::path& dir);

struct RunResult {
  int exitStatus = -1;
  std::string standardError;
  std::vector<std::string> notes;  // "SECONDS MUSIC" lines of the notes file
};

// Runs korvell-headless on the game folder with the script text (written to a file in a
// scratch folder); relative screenshot names in the script land in shotsDir.
RunResult RunGame(const fs::path& gameDir, const std::string& script, const fs::path& shotsDir,
                  const std::string& clockSeconds = "0");

// Runs a program with arguments; returns its exit status and what it wrote to standard error.
RunResult RunCommand(const std::vector<std::string>& argv);

// The state file, record by record (numbers as korvell::record names them).
std::vector<uint8_t> ReadFileBytes(const fs::path& file);
void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes);
platform::Money ReadMoneyRecord(const fs::path& stateFile, int record);
float ReadSingleRecord(const fs::path& stateFile, int record);
void WriteMoneyRecord(const fs::path& stateFile, int record, platform::Money value);
void WriteSingleRecord(const fs::path& stateFile, int record, float value);

// An RGB picture as read from a PNG.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
  struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
  };
  Rgb At(int x, int y) const {
    const auto i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};
Image ReadPng(const fs::path& file);

// The RGB that a 6-bit palette colour shows as on a screenshot.
Image::Rgb ShownColour(int red6, int green6, int blue6);

}  // namespace testing_support
