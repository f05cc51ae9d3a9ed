// Starts the game on a fuzzed state file, with the real pictures and font library, and runs it
// to its first poll. A bad file must end the run with a platform error and nothing worse.
#include <cstdint>
#include <fstream>
#include <string>

#include "asset_makers/asset_makers.h"
#include "fuzz/fuzz_folder.h"
#include "game/korvell.h"
#include "platform/files.h"
#include "tests/support/test_backend.h"

namespace {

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
  testing_support::TestBackend backend;
  backend.mostPolls = 0;
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  korvell::RunKorvell([](const char*) {});
  return 0;
}
