// Starts the game on a fuzzed state file, with the real pictures and font library, and runs it
// to its first poll. A bad file must end the run with a platform error and nothing worse.
#include <cstdint>
#include <fstream>
#include <string>

#include "asset_makers/asset_makers.h"
#include "fuzz/fuzz_folder.h"
#include "game/korvell.h"
#include "platform/backend.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

class FirstPollEnds final : public platform::Backend {
 public:
  void Poll() override { throw platform::ProgramEnded{}; }
  void Frame(platform::AnimationStep) override {}
  void MusicStarted(std::string_view) override {}
  void Tone(double, double) override {}
  double SecondsSinceMidnight() override { return 0; }
};

const std::string& GameFolder() {
  static const std::string dir = [] {
    const std::string d = fuzzing::ScratchFolder("startup");
    asset_makers::WritePictures(d);
    asset_makers::WriteFontLibrary(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = GameFolder();
  {
    std::ofstream state(dir + "/jackpot.odf", std::ios::binary | std::ios::trunc);
    state.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  FirstPollEnds backend;
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  korvell::RunKorvell([](const char*) {});
  return 0;
}
