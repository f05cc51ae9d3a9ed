// The game folder that the installed game makes on its first start, and the copies of the
// game's own files that earlier versions left there.
#include "asset_makers/game_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "asset_makers/sha256.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Every file of a folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const fs::path& dir) {
  // Keyed by file name, so two folders compare equal whatever order the directory iterator gives.
  // Names keep their case, and only the top level is listed.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

// Before each test assetsFolder_ is filled as the reference for what the tool writes, while home_
// stays empty for the test to build its own player's folder in.
class GameFolder : public testing::Test {
 protected:
  void SetUp() override { testing_support::MakeGameFolder(assetsFolder_.Path()); }
  // What korvell-assets writes into an empty folder.
  std::map<std::string, std::vector<uint8_t>> AssetToolFiles() const {
    return FolderFiles(assetsFolder_.Path());
  }
  TempFolder assetsFolder_, home_;
};

TEST_F(GameFolder, AMissingFolderIsMadeWithItsParentsAndTheFirstInstallStateAlone) {
  // Neither .local nor share exists in the fresh temporary folder, so the call has to make three
  // levels.
  const fs::path dir = home_.Path() / ".local" / "share" / "korvell";
  asset_makers::PrepareGameFolder(dir.string(), true);
  const auto files = FolderFiles(dir);
  // Exactly one entry: none of the pictures or other files in the reference folder may be copied
  // along with the state file.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at("jackpot.odf"), AssetToolFiles().at("jackpot.odf"));
}

TEST_F(GameFolder, ThePlayersStateFileInAnyCaseAndOwnFilesAreKeptByteForByte) {
  const fs::path dir = home_.Path() / "korvell";
  fs::create_directories(dir);
  // On a case-sensitive file system JACKPOT.ODF and jackpot.odf are two names. Looking only for
  // the lower-case one would add a second state file beside the player's, and the comparison of
  // the whole folder below would then fail.
  const std::map<std::string, std::vector<uint8_t>> players = {
      {"JACKPOT.ODF", {1, 2, 3, 4, 5}}, {"PLCARD1.SCR", {9, 9}}, {"Other.FON", {7}}};
  for (const auto& [name, bytes] : players) WriteFileBytes(dir / name, bytes);
  asset_makers::PrepareGameFolder(dir.string(), true);
  EXPECT_EQ(FolderFiles(dir), players);
}

// The copies that an earlier version put in the folder, told by a table made from its files.
class EarlierCopies : public testing::Test {
 protected:
  // The rows are made in a second loop, once digests_ has stopped growing: a row that refers to a
  // Digest's strings would dangle if a later push_back moved them.
  void SetUp() override {
    for (const auto& [name, bytes] : earlier_) {
      digests_.push_back({name, bytes.size(), asset_makers::Sha256Hex(bytes)});
    }
    for (const auto& d : digests_) table_.push_back({d.name, d.size, d.sha256});
  }
  struct Digest {
    std::string name;
    uint64_t size;
    std::string sha256;
  };
  // The state file has a row here too, so a test that finds it kept shows that the removal itself
  // spares it, not that the table lacks it.
  const std::map<std::string, std::vector<uint8_t>> earlier_ = {
      {"plcard1.scr", {0xFD, 1, 2, 3}}, {"stoplite.scr", {0xFD, 4, 5, 6}},
      {"upup.but", {0xFD, 7}},          {"korvell.fon", {'M', 'Z', 0}},
      {"ball0.but", {0xFD, 8, 8}},      {"jackpot.odf", {0, 0, 0, 0}}};
  std::vector<Digest> digests_;
  std::vector<asset_makers::EarlierFile> table_;
  TempFolder folder_, elsewhere_;
};

TEST_F(EarlierCopies, OnlyAnExactCopyUnderItsOwnNameGoesAndTheStateFileNever) {
  const fs::path dir = folder_.Path();
  WriteFileBytes(dir / "plcard1.scr", earlier_.at("plcard1.scr"));  // a copy: goes
  WriteFileBytes(dir / "korvell.fon", earlier_.at("korvell.fon"));  // a copy: goes
  // Four bytes like the listed file, with only the last one different, so the size matches and the
  // digest alone tells them apart.
  WriteFileBytes(dir / "stoplite.scr", {0xFD, 4, 5, 7});            // same size, changed
  WriteFileBytes(dir / "ball0.but", {0xFD, 8});                     // cut short
  // The bytes equal those listed for upup.but; only the case of the name differs, and that is
  // enough to keep the file.
  WriteFileBytes(dir / "UPUP.BUT", earlier_.at("upup.but"));        // the player's name
  WriteFileBytes(dir / "jackpot.odf", earlier_.at("jackpot.odf"));  // the player's state
  const auto before = FolderFiles(dir);

  const std::vector<std::string> removed = asset_makers::RemoveEarlierCopies(dir, table_);
  // The expected names are in alphabetical order, which is also the table's order because it is
  // filled from a map, not the order in which the files were written above.
  EXPECT_EQ(removed, (std::vector<std::string>{"korvell.fon", "plcard1.scr"}));
  auto expected = before;
  expected.erase("plcard1.scr");
  expected.erase("korvell.fon");
  EXPECT_EQ(FolderFiles(dir), expected);
  // A second pass over the same folder finds nothing more to remove, so repeating the call does no
  // harm.
  EXPECT_TRUE(asset_makers::RemoveEarlierCopies(dir, table_).empty());
}

TEST_F(EarlierCopies, ALinkOrAFolderUnderAnEarlierNameIsThePlayersAndStays) {
  const fs::path dir = folder_.Path();
  // The target holds exactly the listed bytes. Code that followed the link would find size and
  // digest matching, so the link itself has to be noticed.
  WriteFileBytes(elsewhere_.Path() / "real", earlier_.at("plcard1.scr"));
  fs::create_symlink(elsewhere_.Path() / "real", dir / "plcard1.scr");
  fs::create_directory(dir / "upup.but");
  EXPECT_TRUE(asset_makers::RemoveEarlierCopies(dir.string(), table_).empty());
  EXPECT_TRUE(fs::is_symlink(dir / "plcard1.scr"));
  EXPECT_TRUE(fs::is_directory(dir / "upup.but"));
  // The file behind the link must survive as well, not just the link.
  EXPECT_EQ(ReadFileBytes(elsewhere_.Path() / "real"), earlier_.at("plcard1.scr"));
}

// The table of the versions players have: every row names a file that the game still reads from
// its data folder, once, with a whole SHA-256.
TEST(EarlierFiles, NameEachFileOfTheDataFolderOnceWithAWholeDigest) {
  TempFolder data;
  const auto made = testing_support::RunCommand({KORVELL_ASSETS_PATH, "--data", data / "d"});
  ASSERT_EQ(made.exitStatus, 0) << made.standardError;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(data.Path() / "d")) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> listed;
  // These checks catch a row for an unknown file and, through the result of insert, a name listed
  // twice. The comparison after the loop adds the other direction: a file without a row.
  for (const asset_makers::EarlierFile& f : asset_makers::EarlierFiles()) {
    EXPECT_TRUE(names.contains(std::string(f.name))) << f.name;
    EXPECT_TRUE(listed.insert(std::string(f.name)).second) << f.name;
    EXPECT_GT(f.size, 0u) << f.name;
    EXPECT_EQ(f.sha256.size(), 64u) << f.name;
    // Sha256Hex gives lower-case digits, so an upper-case row would not equal its result as text.
    EXPECT_EQ(f.sha256.find_first_not_of("0123456789abcdef"), std::string_view::npos) << f.name;
  }
  EXPECT_EQ(listed, names) << "the last version wrote every file of the data folder";
}

// SHA-256 as sha256sum prints it: the standard's examples, and every length about the block ends,
// where the padding takes one block or two.
TEST(FileDigest, IsSha256) {
  auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  EXPECT_EQ(asset_makers::Sha256Hex({}),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(asset_makers::Sha256Hex(bytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(
      asset_makers::Sha256Hex(bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own.
  EXPECT_EQ(asset_makers::Sha256Hex(std::vector<uint8_t>(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  TempFolder scratch;
  // Padding adds at least nine bytes: a marker and an eight-byte length. 55 + 9 = 64 still fits
  // one block, while 56 spills into a second; 119 and 120 do the same one block later.
  for (const std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u}) {
    std::vector<uint8_t> data(length);
    // 37 is odd, so the values don't repeat within 256 bytes, and a skipped or swapped byte
    // changes the input.
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    WriteFileBytes(scratch.Path() / "data", data);
    // Cutting to 64 characters drops the file name column that sha256sum prints. The line end
    // stays, hence the "\n" added to the expected text below.
    const auto summed = testing_support::RunCommand(
        {"/bin/sh", "-c", "sha256sum < data | cut -c1-64 > sum"}, scratch.Path());
    ASSERT_EQ(summed.exitStatus, 0) << summed.standardError;
    EXPECT_EQ(asset_makers::Sha256Hex(data) + "\n",
              testing_support::ReadFileText(scratch.Path() / "sum"))
        << length << " bytes";
  }
}

TEST_F(GameFolder, AFolderThatCannotBeMadeIsAFailureThatNamesIt) {
  // A file where a parent folder should be: no folder can be made there, even by root.
  WriteFileBytes(home_.Path() / "share", {0});
  const std::string dir = (home_.Path() / "share" / "korvell").string();
  try {
    asset_makers::PrepareGameFolder(dir, true);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    // The message has to carry the full path as well as the system's reason, which is checked
    // separately below.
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
  // The value is copied before the loop because setenv may invalidate the pointer. Afterwards
  // savedData serves only to tell an unset variable from an empty one.
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string oldData = savedData != nullptr ? savedData : "";
  const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    c.data != nullptr ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(asset_makers::PlayersGameFolder(), c.folder)
        << (c.data != nullptr ? c.data : "unset");
  }
  // The environment belongs to the whole process, so it is put back for the tests that run later.
  savedData != nullptr ? ::setenv("XDG_DATA_HOME", oldData.c_str(), 1)
                       : ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
