// The game folder that the installed game makes and fills on its first start.
#include "asset_makers/game_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <stdexcept>
#include <string>

#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Every file of a folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const fs::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

class GameFolder : public testing::Test {
 protected:
  void SetUp() override { testing_support::MakeGameFolder(assetsFolder_.Path()); }
  // What korvell-assets writes into an empty folder.
  std::map<std::string, std::vector<uint8_t>> AssetToolFiles() const {
    return FolderFiles(assetsFolder_.Path());
  }
  TempFolder assetsFolder_, home_;
};

TEST_F(GameFolder, AMissingFolderIsMadeWithItsParentsAndTheAssetToolsBytes) {
  const fs::path dir = home_.Path() / ".local" / "share" / "korvell";
  asset_makers::PrepareGameFolder(dir.string());
  EXPECT_EQ(FolderFiles(dir), AssetToolFiles());
}

TEST_F(GameFolder, OnlyWhatIsMissingIsWrittenAndThePlayersFilesAreKeptByteForByte) {
  const fs::path dir = home_.Path() / "korvell";
  fs::create_directories(dir);
  const std::vector<uint8_t> players = {1, 2, 3, 4, 5};
  WriteFileBytes(dir / "jackpot.odf", players);
  WriteFileBytes(dir / "PLCARD1.SCR", {9, 9});  // the game finds names in any case
  asset_makers::PrepareGameFolder(dir.string());

  auto files = FolderFiles(dir);
  EXPECT_EQ(files["jackpot.odf"], players);
  EXPECT_EQ(files["PLCARD1.SCR"], (std::vector<uint8_t>{9, 9}));
  EXPECT_FALSE(files.contains("plcard1.scr"));
  auto expected = AssetToolFiles();
  expected.erase("plcard1.scr");
  expected.erase("jackpot.odf");
  files.erase("PLCARD1.SCR");
  files.erase("jackpot.odf");
  EXPECT_EQ(files, expected);
}

TEST_F(GameFolder, AFolderWithAFontLibraryOfItsOwnGetsNoSecondOne) {
  const fs::path dir = home_.Path() / "korvell";
  fs::create_directories(dir);
  WriteFileBytes(dir / "Other.FON", {7});
  asset_makers::PrepareGameFolder(dir.string());
  const auto files = FolderFiles(dir);
  EXPECT_FALSE(files.contains("korvell.fon"));
  EXPECT_TRUE(files.contains("korvell-fon-licence.txt"));
  EXPECT_TRUE(files.contains("jackpot.odf"));
}

TEST_F(GameFolder, AFolderThatCannotBeMadeIsAFailureThatNamesIt) {
  // A file where a parent folder should be: no folder can be made there, even by root.
  WriteFileBytes(home_.Path() / "share", {0});
  const std::string dir = (home_.Path() / "share" / "korvell").string();
  try {
    asset_makers::PrepareGameFolder(dir);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("The game folder " + dir + " cannot be made"),
              std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
  }
}

TEST(PlayersGameFolder, IsUnderXdgDataHomeOrTheHomesLocalShare) {
  struct Case {
    const char *data, *home, *folder;
  } cases[] = {
      {"/srv/data", "/home/p", "/srv/data/korvell"},
      {nullptr, "/home/p", "/home/p/.local/share/korvell"},
      {"", "/home/p", "/home/p/.local/share/korvell"},
      {"relative/data", "/home/p", "/home/p/.local/share/korvell"},  // only an absolute one counts
  };
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string oldData = savedData != nullptr ? savedData : "";
  const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    c.data != nullptr ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(asset_makers::PlayersGameFolder(), c.folder)
        << (c.data != nullptr ? c.data : "unset");
  }
  savedData != nullptr ? ::setenv("XDG_DATA_HOME", oldData.c_str(), 1)
                       : ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
