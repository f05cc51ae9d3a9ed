// The package of this version installed over the last version's after players have played, in a
// private dpkg root (nothing is installed on the machine), and each player's next start in the
// window. scripts/upgrade-test makes both packages (this version's with one picture changed from
// what the last version drew) and runs this with them in KORVELL_OLD_PACKAGE and
// KORVELL_NEW_PACKAGE; scripts/test runs it after the package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/support/desktop_window.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;

// A session of the last version's: the background mixed three steps redder in the colour changer
// and saved (its EXIT starts the game afresh), the bet up, card 1's first digit up, card 3 on, a
// play, and the way out that saves everything.
constexpr const char* kPlayersSession =
    "click right 548 10\npass\nclick left 460 50\npass\n"
    "click left 376 85\npass\nclick left 376 85\npass\nclick left 376 85\npass\n"
    "click left 500 130\npass\nclick left 550 15\npass 2\n"
    "click left 20 8\npass\nclick left 57 47\npass\nclick left 58 183\npass\n"
    "click left 620 10\npass 3\n"
    "click left 548 10\npass\n";

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class Upgrade : public DesktopWindow {
 protected:
  void SetUp() override {
    for (const char* name : {"KORVELL_OLD_PACKAGE", "KORVELL_NEW_PACKAGE"}) {
      const char* value = std::getenv(name);
      ASSERT_TRUE(value != nullptr && fs::exists(value))
          << name << " names no package: scripts/upgrade-test makes both and runs this test";
    }
    oldPackage_ = std::getenv("KORVELL_OLD_PACKAGE");
    newPackage_ = std::getenv("KORVELL_NEW_PACKAGE");
    DesktopWindow::SetUp();
    fs::create_directories(Admin() / "updates");
    fs::create_directories(Admin() / "info");
    WriteFileBytes(Admin() / "status", {});
  }

  fs::path Admin() const { return root_.Path() / "var/lib/dpkg"; }
  fs::path Program(const std::string& name) const { return root_.Path() / "usr/games" / name; }
  fs::path Data() const { return root_.Path() / "usr/share/games/korvell"; }

  // dpkg on the private root: not as root, without the libraries' packages in its database (they
  // are the machine's), and with the folders of its helper programs on the path.
  void Install(const std::string& package) {
    const auto r = RunCommand({"/bin/sh", "-c",
                               "PATH=\"$PATH:/usr/sbin:/sbin\" dpkg --root=\"$1\" --force-not-root "
                               "--force-depends --log=/dev/null --install \"$2\" >/dev/null",
                               "sh", root_.Path().string(), package});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  }

  std::string InstalledVersion() {
    const std::string out = scratch_ / "version";
    RunCommand({"/bin/sh", "-c", "dpkg-query --admindir=\"$1\" -W -f '${Version}' korvell > \"$2\"",
                "sh", Admin().string(), out});
    return ReadFileText(out);
  }

  std::string PackageVersion(const std::string& package) {
    const std::string out = scratch_ / "version";
    RunCommand(
        {"/bin/sh", "-c", "dpkg-deb -f \"$1\" Version | tr -d '\\n' > \"$2\"", "sh", package, out});
    return ReadFileText(out);
  }

  static fs::path PlayersFolder(const fs::path& home) { return home / ".local/share/korvell"; }

  // The installed game started in the window by the player of home, left by closing its window
  // once it shows screen.
  void StartAndClose(const fs::path& home, const Image& screen) {
    StartProgram(Program("korvell"), {}, {"HOME=" + home.string(), "XDG_DATA_HOME="});
    window_ = FindWindow(kTitle);
    ASSERT_NE(window_, 0u) << GameErrors();
    const Comparison shown = WaitForScreen(screen);
    EXPECT_EQ(shown.mismatches, 0) << shown.first;
    CloseWindow(window_);
    ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  }

  // The installed headless game's first screen in a folder of the given files.
  Image ScreenOf(const std::vector<fs::path>& files) {
    TempFolder folder;
    for (const fs::path& f : files) {
      if (fs::is_directory(f)) {
        fs::copy(f, folder.Path(),
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
      } else {
        fs::copy_file(f, folder.Path() / f.filename(), fs::copy_options::overwrite_existing);
      }
    }
    const auto r =
        RunCommand({Program("korvell-headless").string(), "--dir", folder.Path().string(),
                    "--script", WriteScript("screenshot shot.png\n")},
                   scratch_.Path());
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    return ReadPng(scratch_.Path() / "shot.png");
  }

  std::string WriteScript(const std::string& text) {
    const fs::path file = scratch_.Path() / "script.txt";
    WriteFileBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
    return file.string();
  }

  std::string oldPackage_, newPackage_;
  TempFolder root_, player_, other_;
};

TEST_F(Upgrade, ShowsTheNewPictureWithThePlayersGameAndKeepsAPlayersOwnPicture) {
  Install(oldPackage_);
  ASSERT_EQ(InstalledVersion(), "1.0.0");
  // The last version's first starts copy its files into both players' folders: each is closed
  // once it shows the first-install screen of the last version's own files.
  TempFolder lastFiles;
  const auto made = RunCommand({Program("korvell-assets").string(), lastFiles.Path().string()});
  ASSERT_EQ(made.exitStatus, 0) << made.standardError;
  const Image firstScreen = ScreenOf({lastFiles.Path()});
  StartAndClose(player_.Path(), firstScreen);
  StartAndClose(other_.Path(), firstScreen);
  const fs::path played = PlayersFolder(player_.Path()), own = PlayersFolder(other_.Path());
  ASSERT_EQ(Names(played).size(), 43u) << "the pictures, the font library, its licence, the state";

  const auto session = RunCommand({Program("korvell-headless").string(), "--dir", played.string(),
                                   "--script", WriteScript(kPlayersSession), "--clock", "43200"},
                                  scratch_.Path());
  ASSERT_EQ(session.exitStatus, 0) << session.standardError;
  const std::vector<uint8_t> state = ReadFileBytes(played / "jackpot.odf");
  const std::vector<uint8_t> firstInstall = ReadFileBytes(own / "jackpot.odf");
  ASSERT_EQ(state.size(), firstInstall.size());
  for (const int record : {1, 2, 3, 4, 30, 32, 33}) {  // money, a digit, a card on, a colour
    const auto at = state.begin() + (record - 1) * 128;
    EXPECT_FALSE(std::equal(at, at + 128, firstInstall.begin() + (record - 1) * 128)) << record;
  }
  // The other player draws their own stoplight over the one the game copied.
  std::vector<uint8_t> stoplight = ReadFileBytes(own / "stoplite.scr");
  for (std::size_t i = 200; i < 600; ++i) stoplight[i] ^= 0x0f;
  WriteFileBytes(own / "stoplite.scr", stoplight);
  const Image before = ScreenOf({played});

  Install(newPackage_);
  ASSERT_EQ(InstalledVersion(), PackageVersion(newPackage_));
  const Image upgraded = ScreenOf({Data(), played / "jackpot.odf"});
  ASSERT_NE(upgraded.rgb, before.rgb) << "the new package shows no picture of its own";
  StartAndClose(player_.Path(), upgraded);
  EXPECT_EQ(Names(played), std::set<std::string>{"jackpot.odf"});
  EXPECT_EQ(ReadFileBytes(played / "jackpot.odf"), state);

  const Image theirs = ScreenOf({Data(), own / "jackpot.odf", own / "stoplite.scr"});
  StartAndClose(other_.Path(), theirs);
  EXPECT_EQ(Names(own), (std::set<std::string>{"jackpot.odf", "stoplite.scr"}));
  EXPECT_EQ(ReadFileBytes(own / "stoplite.scr"), stoplight);
}

}  // namespace
