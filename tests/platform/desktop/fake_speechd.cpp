// A stand-in for speech-dispatcher's library: it answers as a running server would and writes each
// text said, a line each, to the file that FAKE_SPEECHD_OUT names; without it, or asked to start a
// server, it does not answer, as where none runs.
#include <cstdio>
#include <cstdlib>

extern "C" {

void* spd_open2(const char*, const char*, const char*, int, const void*, int autospawn,
                char** error) {
  const char* name = std::getenv("FAKE_SPEECHD_OUT");
  if (error != nullptr) *error = nullptr;
  if (name == nullptr || autospawn != 0) return nullptr;
  return std::fopen(name, "w");
}

int spd_say(void* connection, int, const char* text) {
  std::fprintf(static_cast<std::FILE*>(connection), "%s\n", text);
  return 0;
}

void spd_close(void* connection) {
  std::fclose(static_cast<std::FILE*>(connection));
}

}  // extern "C"
