// The screen's words said to speech-dispatcher: through its library where a server runs, and
// nothing, with the reason, where the library or the server is missing.
#include "platform/desktop/desktop_speech.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using platform::desktop::DesktopSpeech;
namespace fs = std::filesystem;

std::string Content(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DesktopSpeech, SaysEachLineInOrderToARunningServer) {
  testing_support::TempFolder folder;
  const std::string out = (folder.Path() / "said.txt").string();
  ::setenv("FAKE_SPEECHD_OUT", out.c_str(), 1);
  {
    DesktopSpeech speech;
    std::string why;
    ASSERT_TRUE(speech.Open(KORVELL_FAKE_SPEECHD, why)) << why;
    platform::ListenToWords(&speech);
    platform::ResetScreenWords();
    platform::WordsShown({265, 24, 300, 30}, "$ 500");
    platform::SayChangedWords();
    speech.Said("Sound is OFF !");
    platform::StopListeningToWords(&speech);
  }
  ::unsetenv("FAKE_SPEECHD_OUT");
  EXPECT_EQ(Content(out), "$ 500\nSound is OFF !\n");
}

// The server is looked for where it makes its socket, before its library is loaded (which would
// make folders in the player's home to look for it).
TEST(DesktopSpeech, RunsWhereItsSocketIsOrItsAddressIsGiven) {
  testing_support::TempFolder runtime;
  ::unsetenv("SPEECHD_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  std::string why;
  EXPECT_FALSE(DesktopSpeech::ServerRuns(why));
  EXPECT_NE(why.find("speechd.sock"), std::string::npos) << why;
  fs::create_directory(runtime.Path() / "speech-dispatcher");
  EXPECT_FALSE(DesktopSpeech::ServerRuns(why)) << "a folder without the socket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = runtime / "speech-dispatcher/speechd.sock";
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(DesktopSpeech::ServerRuns(why)) << why;
  ::close(listener);
  fs::remove(path);
  ::setenv("SPEECHD_ADDRESS", "inet_socket:127.0.0.1:6560", 1);
  EXPECT_TRUE(DesktopSpeech::ServerRuns(why));
  ::unsetenv("SPEECHD_ADDRESS");
  ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(DesktopSpeech, WithoutTheLibraryOrAServerSaysNothingAndTellsWhy) {
  ::unsetenv("FAKE_SPEECHD_OUT");
  for (const char* library : {"libkorvell-no-such-speech.so.2", KORVELL_FAKE_SPEECHD}) {
    DesktopSpeech speech;
    std::string why;
    EXPECT_FALSE(speech.Open(library, why)) << library;
    EXPECT_FALSE(why.empty()) << library;
    speech.Said("nobody hears this");  // and nothing breaks
  }
}

}  // namespace
