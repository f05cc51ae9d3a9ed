/*
 * Speaks lines through libspeechd, whose calls are looked up at run time. Open fills the library
 * handle, then the function pointers, and sets the connection last, so a connection that is not
 * null means the pointers can be called. Said relies on that, and Close undoes it all for the
 * destructor, a repeated Open and a failed one.
 */
#include "platform/desktop/desktop_speech.h"

#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>
#include <filesystem>

namespace platform::desktop {

namespace {
using OpenFunction = SPDConnection* (*)(const char*, const char*, const char*, SPDConnectionMode,
                                        const SPDConnectionAddress*, int, char**);
}  // namespace

bool DesktopSpeech::ServerRuns(std::string& why) {
  const char* address = std::getenv("SPEECHD_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path folder;
  // The first variable that is not empty decides, even if its folder holds no socket: with only
  // HOME=/home/u the path is /home/u/.cache/speech-dispatcher/speechd.sock.
  if (runtime != nullptr && *runtime != '\0') {
    folder = runtime;
  } else if (cache != nullptr && *cache != '\0') {
    folder = cache;
  } else if (home != nullptr && *home != '\0') {
    folder = std::filesystem::path(home) / ".cache";
  } else {
    why = "no folder for speech-dispatcher's socket";
    return false;
  }
  const auto socket = folder / "speech-dispatcher" / "speechd.sock";
  // With an error code, a folder that can't be read gives false instead of an exception.
  std::error_code error;
  if (std::filesystem::is_socket(socket, error)) return true;
  why = "speech-dispatcher does not run (no " + socket.string() + ")";
  return false;
}

DesktopSpeech::~DesktopSpeech() {
  Close();
}

void DesktopSpeech::Close() {
  // Before dlclose, as close_ points into the library.
  if (connection_ != nullptr) close_(connection_);
  if (library_ != nullptr) dlclose(library_);
  library_ = connection_ = nullptr;
}

bool DesktopSpeech::Open(const char* library, std::string& why) {
  Close();
  library_ = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    const char* error = dlerror();
    why = error != nullptr ? error : library;
    return false;
  }
  const auto open = reinterpret_cast<OpenFunction>(dlsym(library_, "spd_open2"));
  say_ = reinterpret_cast<int (*)(void*, int, const char*)>(dlsym(library_, "spd_say"));
  close_ = reinterpret_cast<void (*)(void*)>(dlsym(library_, "spd_close"));
  if (open == nullptr || say_ == nullptr || close_ == nullptr) {
    why = std::string(library) + " lacks speech-dispatcher's calls";
    // connection_ is still null here, so Close doesn't call close_, which may be null too.
    Close();
    return false;
  }
  char* error = nullptr;
  // No autospawn: a server is spoken to only where one already runs for the desktop.
  SPDConnection* connection = open("korvell", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
  if (connection == nullptr) {
    // Copied into why before the text is freed.
    why = error != nullptr ? error : "speech-dispatcher does not answer";
    std::free(error);
    Close();
    return false;
  }
  connection_ = connection;
  return true;
}

void DesktopSpeech::Said(std::string_view line) {
  if (connection_ == nullptr) return;
  // The copy adds the final zero that a string_view may lack.
  say_(connection_, SPD_TEXT, std::string(line).c_str());
}

}  // namespace platform::desktop
