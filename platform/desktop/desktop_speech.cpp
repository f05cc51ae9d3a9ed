#include "platform/desktop/desktop_speech.h"

#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>

namespace platform::desktop {

namespace {
using OpenFunction = SPDConnection* (*)(const char*, const char*, const char*, SPDConnectionMode,
                                        const SPDConnectionAddress*, int, char**);
}  // namespace

DesktopSpeech::~DesktopSpeech() {
  Close();
}

void DesktopSpeech::Close() {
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
    Close();
    return false;
  }
  char* error = nullptr;
  // No autospawn: a server is spoken to only where one already runs for the desktop.
  SPDConnection* connection = open("korvell", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
  if (connection == nullptr) {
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
  say_(connection_, SPD_TEXT, std::string(line).c_str());
}

}  // namespace platform::desktop
