// The words the screen shows, said to speech-dispatcher: the speech server that the desktop's
// screen reader (Orca) speaks through, so that the game's words come in the reader's own voice.
//
// Its library is loaded when the game starts, not linked: the game runs where it is not
// installed. Only a speech server already running is spoken to, none is started: a desktop
// without a screen reader stays silent.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_words.h"

namespace platform::desktop {

class DesktopSpeech : public WordsListener {
 public:
  DesktopSpeech() = default;
  DesktopSpeech(const DesktopSpeech&) = delete;
  DesktopSpeech& operator=(const DesktopSpeech&) = delete;
  ~DesktopSpeech() override;

  // The library as the system installs it.
  static constexpr const char* kLibrary = "libspeechd.so.2";

  // Whether a speech server runs for this user: the address SPEECHD_ADDRESS gives, or the socket
  // the server makes in the user's runtime folder ($XDG_RUNTIME_DIR, else ~/.cache). Looked at
  // before the library is loaded, which makes folders in the player's home to find the server.
  static bool ServerRuns(std::string& why);

  // Loads the library (a name or a path) and connects to the speech server; false, with why,
  // when either is missing: nothing is said then.
  bool Open(const char* library, std::string& why);

  // Says the line, queued behind the lines still being said.
  void Said(std::string_view line) override;

 private:
  void Close();

  void* library_ = nullptr;
  void* connection_ = nullptr;
  int (*say_)(void*, int, const char*) = nullptr;
  void (*close_)(void*) = nullptr;
};

}  // namespace platform::desktop
