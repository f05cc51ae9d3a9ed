// The first note after a silence in the window: the time from the tone's call to its samples
// queued on an open device. The window lets its audio service go after a silence and starts it
// again for the next note; before, it kept the service for the whole game and opened only the
// device. Run it with a driver that has a device, such as ALSA's null one:
//
//   SDL_AUDIODRIVER=alsa AUDIODEV=null build/release/bench/desktop_audio_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/desktop/desktop_audio.h"

namespace {

void FirstToneAfterSilence(benchmark::State& state) {
  namespace desktop = platform::desktop;
  // A hold of the service's own keeps it through the release: the window's way before.
  const bool serviceKept = state.range(0) != 0;
  if (serviceKept) SDL_InitSubSystem(SDL_INIT_AUDIO);
  {
    desktop::DesktopAudio audio;
    for (auto _ : state) {
      audio.QueueTone(440, 0.001);
      state.PauseTiming();
      if (!audio.DeviceOpen()) {
        state.SkipWithError("no sound device");
        break;
      }
      while (audio.DeviceOpen()) {
        SDL_Delay(5);
        audio.ReleaseWhenSilent();
      }
      state.ResumeTiming();
    }
  }
  if (serviceKept) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(FirstToneAfterSilence)
    ->ArgName("service_kept")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
