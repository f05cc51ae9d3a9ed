// The screen's words said to speech-dispatcher: through its library where a server runs, and
// nothing, with the reason, where the library or the server is missing.
#include "platform/desktop/desktop_speech.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using platform::desktop::DesktopSpeech;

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
