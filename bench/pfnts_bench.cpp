// PFNTS on the game's own font library: a 20-character text with the library unchanged (the fonts
// are kept), and the same text when every call loads the library afresh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "asset_makers/asset_makers.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "platform/files.h"

namespace {

constexpr const char* kText = "Turn Card On To PLAY";  // 20 characters

void UseGameLibrary() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() /
                           ("korvell-pfnts-bench-" + std::to_string(::getpid())))
                              .string();
    std::filesystem::create_directories(d);
    asset_makers::WriteFontLibrary(d);
    return d;
  }();
  platform::SetGameFolder(dir);
  platform::SetGraphicsMode();
  fontb::ResetFontToolbox();
}

void PfntsWithTheLibraryUnchanged(benchmark::State& state) {
  UseGameLibrary();
  int font = 0;
  for (auto _ : state) {
    graphics::PFNTS(24, 30, 1 + font++ % 8, 71, kText);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PfntsWithTheLibraryUnchanged);

void PfntsLoadingTheLibraryEveryCall(benchmark::State& state) {
  UseGameLibrary();
  int font = 0;
  for (auto _ : state) {
    fontb::ResetFontToolbox();
    graphics::PFNTS(24, 30, 1 + font++ % 8, 71, kText);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PfntsLoadingTheLibraryEveryCall);

}  // namespace

BENCHMARK_MAIN();
