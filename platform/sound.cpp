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

double NoteFrequency(int octave, char note) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int semitone = kSemitone[note - 'A'];
  const int fromA440 = 12 * (octave - 3) + semitone - 9;
  return 440.0 * std::pow(2.0, fromA440 / 12.0);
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
      current = text[j] - '0';
      i = j;
    } else {
      Fail(kIllegalFunctionCall);
    }
  }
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
  const auto count = static_cast<long>(std::lround(seconds * kSampleRate));
  for (long i = 0; i < count; ++i) {
    if (frequency <= 0) {
      out.push_back(0);
      continue;
    }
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
