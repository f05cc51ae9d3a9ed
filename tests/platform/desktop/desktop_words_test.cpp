// The game in a window says the words its screen shows to speech-dispatcher, where one runs: the
// same lines as korvell-headless --describe for the same session. A stand-in for the server's
// library (fake_speechd) writes what it is told to a file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/desktop_window.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace testing_support;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SpokenWords : public DesktopWindow {
 protected:
  // The lines korvell-headless --describe writes for the script, on a copy of the game folder.
  std::vector<std::string> Described(const std::string& script) {
    TempFolder copy;
    fs::copy(game_.Path(), copy.Path(), fs::copy_options::recursive);
    const std::string scriptFile = scratch_ / "describe.txt", out = scratch_ / "described.txt";
    std::ofstream(scriptFile) << script;
    const RunResult r =
        RunCommand({"/bin/sh", "-c",
                    "exec '" KORVELL_HEADLESS_PATH "' --dir '" + copy.Path().string() +
                        "' --script '" + scriptFile + "' --describe > '" + out + "'"});
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    return Lines(ReadFileText(out));
  }

  // A speech server's socket in the runtime folder, as a running speech-dispatcher makes it.
  void StartServerSocket() {
    fs::create_directories(fs::path(runtime_) / "speech-dispatcher");
    const std::string path = runtime_ + "/speech-dispatcher/speechd.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override {
    if (listener_ >= 0) ::close(listener_);
    DesktopWindow::TearDown();
  }

  std::vector<std::string> SpeechEnvironment() const {
    return {"LD_LIBRARY_PATH=" KORVELL_FAKE_SPEECHD_DIR, "XDG_RUNTIME_DIR=" + runtime_,
            "FAKE_SPEECHD_OUT=" + spoken_};
  }

  TempFolder runtimeFolder_;
  std::string runtime_ = runtimeFolder_.Path().string();
  std::string spoken_ = scratch_ / "spoken.txt";
  int listener_ = -1;
};

TEST_F(SpokenWords, TheWindowSaysToTheServerWhatTheHeadlessGameDescribes) {
  StartServerSocket();
  const std::string betUp = "click left 20 8\npass\n", soundOff = "key s\npass\n",
                    reset = "click right 620 8\npass\n";
  const Image start = HeadlessScreen(""), bet = HeadlessScreen(betUp),
              sound = HeadlessScreen(betUp + soundOff),
              resetShown = HeadlessScreen(betUp + soundOff + reset);
  const std::vector<std::string> described = Described(betUp + soundOff + reset);
  StartGame({}, SpeechEnvironment());
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ClickAt(20, 8);
  MoveOutOfTheWindow();
  ASSERT_EQ(WaitForScreen(bet).mismatches, 0) << GameErrors();
  Xdotool({"key", "s"});
  ASSERT_EQ(WaitForScreen(sound).mismatches, 0) << GameErrors();
  ClickAt(620, 8, 3);
  MoveOutOfTheWindow();
  ASSERT_EQ(WaitForScreen(resetShown).mismatches, 0) << GameErrors();
  CloseWindow(window_);
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();

  EXPECT_EQ(Lines(ReadFileText(spoken_)), described);
  EXPECT_EQ(described.back(), "Bankroll Reset !");
}

// Where no server runs the library is not even loaded, and the game plays as ever.
TEST_F(SpokenWords, WithoutAServerTheGameSaysNothingAndPlaysOn) {
  const Image start = HeadlessScreen(""), bet = HeadlessScreen("click left 20 8\npass\n");
  StartGame({}, SpeechEnvironment());
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ClickAt(20, 8);
  MoveOutOfTheWindow();
  ASSERT_EQ(WaitForScreen(bet).mismatches, 0) << GameErrors();
  CloseWindow(window_);
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_FALSE(fs::exists(spoken_));
  EXPECT_EQ(GameErrors(), "");
}

}  // namespace
