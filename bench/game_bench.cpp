// The game on a headless backend: start-up, a main-loop pass with four cards animating,
// automatic plays with the sound off, and a thousand plays on the headless platform with the sound
// off and on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "asset_makers/asset_makers.h"
#include "game/game_state.h"
#include "game/korvell.h"
#include "platform/backend.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/replay/script.h"
#include "tests/support/test_backend.h"

namespace {

// A game folder made once for every benchmark.
const std::string& GameFolder() {
  static const std::string dir = [] {
    std::string d =
        (std::filesystem::temp_directory_path() / ("korvell-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(d);
    asset_makers::WritePictures(d);
    asset_makers::WriteFontLibrary(d);
    asset_makers::WriteFirstInstallState(d);
    return d;
  }();
  return dir;
}

// A backend that ends the run after the given polls; at the first poll it may set the game up.
testing_support::TestBackend Counting(int polls, void (*atFirstPoll)() = nullptr) {
  testing_support::TestBackend backend(1000);
  backend.mostPolls = polls;
  if (atFirstPoll != nullptr) {
    backend.beforePoll = [atFirstPoll](int poll) {
      if (poll == 1) atFirstPoll();
    };
  }
  return backend;
}

void Run(platform::Backend& backend) {
  platform::UseBackend(backend);
  platform::SetGameFolder(GameFolder());
  if (korvell::RunKorvell([](const char* message) { std::fprintf(stderr, "%s\n", message); }) !=
      0) {
    std::abort();
  }
}

void BM_StartUpToTheFirstPoll(benchmark::State& state) {
  for (auto _ : state) {
    auto backend = Counting(0);
    Run(backend);
  }
}
BENCHMARK(BM_StartUpToTheFirstPoll)->Unit(benchmark::kMillisecond);

void BM_MainLoopPassWithFourCardsAnimating(benchmark::State& state) {
  constexpr int kPasses = 100;
  for (auto _ : state) {
    auto backend = Counting(kPasses, [] {
      for (int k = 1; k <= 4; ++k) {
        korvell::game.CardOn[k] = -1;
        korvell::game.CardWin[k] = 1;
      }
    });
    Run(backend);
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPasses,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainLoopPassWithFourCardsAnimating)->Unit(benchmark::kMillisecond);

void BM_AutomaticPlaysWithTheSoundOff(benchmark::State& state) {
  constexpr int kPlays = 50;
  for (auto _ : state) {
    // The first pass reads "s" (sound off), the second "a"; from then on every pass plays.
    auto backend = Counting(kPlays + 2, [] {
      platform::KeyTyped("s");
      platform::KeyTyped("a");
    });
    Run(backend);
  }
  state.counters["plays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlays,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutomaticPlaysWithTheSoundOff)->Unit(benchmark::kMillisecond);

// A thousand automatic plays on the headless backend, as korvell-headless runs them without a
// WAV file: with the sound on, each play's six notes move the virtual clock and are noted.
void BM_HeadlessAutomaticPlays(benchmark::State& state) {
  const bool soundOn = state.range(0) != 0;
  constexpr int kPlays = 1000;
  // A pass for each key read, then one play a pass.
  const std::string text = std::string(soundOn ? "" : "key s\n") + "key a\npass " +
                           std::to_string(kPlays + (soundOn ? 1 : 2)) + "\n";
  std::vector<platform::replay::ScriptCommand> script;
  platform::replay::ScriptError error;
  if (!platform::replay::ParseScript(text, script, error)) std::abort();
  for (auto _ : state) {
    platform::headless::HeadlessBackend backend(script, 100000, ".");
    backend.KeepMusic(true);
    Run(backend);
    if (soundOn && backend.Music().size() < kPlays) std::abort();
  }
  state.SetLabel(soundOn ? "sound on" : "sound off");
  state.counters["plays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlays,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessAutomaticPlays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
