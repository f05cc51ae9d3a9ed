#include "platform/sound.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/screen_words.h"

namespace platform {

namespace sound {
int octave = 4;
}  // namespace sound

void ResetSound() {
  sound::octave = 4;
}

// Equal temperament from A 440 Hz, octave 3 beginning at middle C: 440 × 2^(n/12) Hz for the
// note n semitones from A 440, the values the C library's pow gives. A table of them keeps the
// page's program free of pow's tables (a first visit's bytes) and every platform to one value.
constexpr double kNoteFrequency[7][7] = {
    // [octave][A B C D E F G]
    {55.0, 61.7354126570155, 32.70319566257483, 36.70809598967594, 41.20344461410875,
     43.653528929125486, 48.999429497718666},
    {110.0, 123.47082531403103, 65.40639132514966, 73.41619197935188, 82.4068892282175,
     87.30705785825097, 97.99885899543733},
    {220.0, 246.94165062806206, 130.8127826502993, 146.8323839587038, 164.81377845643496,
     174.61411571650194, 195.99771799087463},
    {440.0, 493.8833012561241, 261.6255653005986, 293.6647679174076, 329.6275569128699,
     349.2282314330039, 391.99543598174927},
    {880.0, 987.7666025122483, 523.2511306011972, 587.3295358348151, 659.2551138257398,
     698.4564628660078, 783.9908719634985},
    {1760.0, 1975.533205024496, 1046.5022612023945, 1174.6590716696303, 1318.5102276514797,
     1396.9129257320155, 1567.981743926997},
    {3520.0, 3951.066410048992, 2093.004522404789, 2349.31814333926, 2637.02045530296,
     2793.825851464031, 3135.9634878539946},
};

double NoteFrequency(int octave, char note) {
  return kNoteFrequency[octave][note - 'A'];
}

std::vector<ParsedNote> ParseMusic(std::string_view text, int& octave) {
  std::vector<ParsedNote> notes;
  int current = octave;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c == ' ') continue;
    if (c >= 'A' && c <= 'G') {
      notes.push_back({current, c});
    } else if (c == 'O') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j >= text.size() || text[j] < '0' || text[j] > '6') Fail(kIllegalFunctionCall);
      // One digit is taken: in "O12" the 1 is the octave and the 2 then fails as an unknown
      // character.
      current = text[j] - '0';
      i = j;
    } else {
      Fail(kIllegalFunctionCall);
    }
  }
  // Written only once the whole string has parsed, so a failing string leaves the caller's octave
  // as it was.
  octave = current;
  return notes;
}

void PlayMusic(std::string_view text) {
  int octave = sound::octave;
  const auto notes = ParseMusic(text, octave);
  sound::octave = octave;
  Backend& backend = CurrentBackend();
  SayChangedWords();
  backend.MusicStarted(text);
  for (const ParsedNote& n : notes) {
    backend.Tone(NoteFrequency(n.octave, n.note), kToneSeconds);
    backend.Tone(0, kRestSeconds);
  }
}

void SynthesizeTone(double frequency, double seconds, std::vector<int16_t>& out) {
  // Rounded to the nearest sample: 0.4375 s is 19293.75, so 19294 samples.
  const auto count = static_cast<long>(std::lround(seconds * kSampleRate));
  for (long i = 0; i < count; ++i) {
    if (frequency <= 0) {
      out.push_back(0);
      continue;
    }
    // The fraction of the wave's period reached at sample i: the first half is high, the second
    // low. Each call starts again at phase 0.
    const double phase = std::fmod(static_cast<double>(i) * frequency / kSampleRate, 1.0);
    out.push_back(phase < 0.5 ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude));
  }
}

static void PutLe(std::FILE* f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

void WriteWav(std::FILE* f, const std::vector<int16_t>& samples) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fputs("RIFF", f);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  PutLe(f, 36 + dataBytes, 4);
  std::fputs("WAVEfmt ", f);
  PutLe(f, 16, 4);               // fmt chunk size
  PutLe(f, 1, 2);                // PCM
  PutLe(f, 1, 2);                // mono
  PutLe(f, kSampleRate, 4);      // sample rate
  PutLe(f, kSampleRate * 2, 4);  // byte rate
  PutLe(f, 2, 2);                // block align
  PutLe(f, 16, 2);               // bits per sample
  std::fputs("data", f);
  PutLe(f, dataBytes, 4);
  for (int16_t s : samples) PutLe(f, static_cast<uint16_t>(s), 2);
}

}  // namespace platform
