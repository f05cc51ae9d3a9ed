// The random generator, the clock's hundredths and music strings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock_random.h"
#include "platform/error.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound.h"

namespace {

using platform::headless::HeadlessBackend;

TEST(Random, FirstValuesFollowTheFormulaFromTheInitialState) {
  platform::random::state = platform::random::kInitialState;
  unsigned s = 327680;
  for (int i = 0; i < 5; ++i) {
    // The product passes 32 bits, but unsigned arithmetic wraps at 2^32, a multiple of 2^24, so
    // the remainder is still right.
    s = (s * 214013u + 2531011u) % (1u << 24);
    // Exact equality is sound: a state below 2^24 fits a float's 24-bit significand, and dividing
    // by a power of two does not round it.
    EXPECT_EQ(platform::RandomUniform(), static_cast<float>(s) / 16777216.0f);
  }
  platform::random::state = platform::random::kInitialState;
  // (327680 × 214013 + 2531011) mod 2^24
  EXPECT_EQ(platform::RandomUniform(), 1547971.0f / 16777216.0f);
}

TEST(Random, ReseedTakesBytesFourToSevenAndKeepsTheLowByte) {
  platform::random::state = 0xABCDEF;
  platform::Reseed(1.0);  // 0x3FF0000000000000: bytes 4–5 0x0000, bytes 6–7 0x3FF0
  EXPECT_EQ(platform::random::state, (0x3FF0u << 8) | 0xEF);

  // Two reseeds with one clock value differ, because the low byte has moved on.
  platform::random::state = platform::random::kInitialState;
  platform::Reseed(43200.25);
  const float first = platform::RandomUniform();
  // The low byte was 0 at the first reseed; the draw between left it at 0xC3 (2531011 mod 256),
  // and this reseed keeps that.
  platform::Reseed(43200.25);
  const float second = platform::RandomUniform();
  EXPECT_NE(first, second);
}

TEST(Clock, HundredthsOfTheVirtualClock) {
  // The constructor takes hundredths of a second, while ClockTicks() below counts 10,000 to the
  // second.
  HeadlessBackend backend({}, 4320029, ".");  // 43200.29 s
  platform::UseBackend(backend);
  EXPECT_DOUBLE_EQ(platform::Clock(), 43200.29);
  platform::PlayMusic("O2 c");
  EXPECT_DOUBLE_EQ(platform::Clock(), 43200.79);
}

TEST(Music, NotesOctavesAndTiming) {
  HeadlessBackend backend({}, 0, ".");
  backend.KeepSamples(true);
  backend.KeepMusic(true);
  platform::UseBackend(backend);
  // Starts away from 2, so that the 2 expected at the end can only come from the string.
  platform::sound::octave = 4;
  platform::PlayMusic("O2 GFEDBA");
  platform::PlayMusic("c");  // the octave holds across calls
  // One entry is kept per PlayMusic call, not per note: seven notes in two calls give two entries.
  ASSERT_EQ(backend.Music().size(), 2u);
  EXPECT_EQ(backend.Music()[0].startTicks, 0);
  EXPECT_EQ(backend.Music()[1].startTicks, 6 * 5000);  // six notes of 0.5 s
  EXPECT_EQ(backend.ClockTicks(), 7 * 5000);
  // Half a second is 22050 samples, so the rate is 44100 a second.
  EXPECT_EQ(backend.Samples().size(), 7u * 22050u);
  EXPECT_EQ(platform::sound::octave, 2);

  // Unasked, a long run keeps neither: the clock moves all the same.
  HeadlessBackend quiet({}, 0, ".");
  platform::UseBackend(quiet);
  for (int i = 0; i < 100; ++i) platform::PlayMusic("O2 GFEDBA");
  EXPECT_TRUE(quiet.Music().empty());
  EXPECT_TRUE(quiet.Samples().empty());
  EXPECT_EQ(quiet.ClockTicks(), 600 * 5000);

  int octave = 4;
  // The octave goes in and out by reference: O3 holds for both A and b, and is left in the
  // variable. Spaces are skipped and small letters come back as capitals.
  const auto notes = platform::ParseMusic("o1 g  O3A b", octave);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].octave, 1);
  EXPECT_EQ(notes[0].note, 'G');
  EXPECT_EQ(notes[1].octave, 3);
  EXPECT_EQ(notes[2].note, 'B');
  EXPECT_EQ(octave, 3);
}

TEST(Music, FrequenciesAreEqualTemperedFromMiddleC) {
  EXPECT_NEAR(platform::NoteFrequency(3, 'C'), 261.63, 0.01);
  EXPECT_EQ(platform::NoteFrequency(3, 'A'), 440.0);
  EXPECT_EQ(platform::NoteFrequency(2, 'A'), 220.0);
  EXPECT_EQ(platform::NoteFrequency(4, 'C'), 2 * platform::NoteFrequency(3, 'C'));
  // Every note of every octave, as the C library's pow gives 440 × 2^(n/12).
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  for (int octave = 0; octave <= 6; ++octave) {
    for (char note = 'A'; note <= 'G'; ++note) {
      // Octaves begin at C, so A stands 9 semitones up and is taken off again: A in octave 2 gives
      // -12 + 9 - 9 = -12, which is 220 Hz.
      const int fromA440 = 12 * (octave - 3) + kSemitone[note - 'A'] - 9;
      EXPECT_EQ(platform::NoteFrequency(octave, note), 440.0 * std::pow(2.0, fromA440 / 12.0))
          << "O" << octave << " " << note;
    }
  }
}

TEST(Music, CharactersOutsideTheLanguageAreIllegalAndPlayNothing) {
  HeadlessBackend backend({}, 0, ".");
  backend.KeepMusic(true);
  platform::UseBackend(backend);
  for (const char* bad : {"O2 c#", "T120 c", "O7 c", "O c", "c4", "L8c", "O2 H", "c."}) {
    try {
      platform::PlayMusic(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const platform::PlatformError& e) {
      EXPECT_EQ(e.Number(), platform::kIllegalFunctionCall) << bad;
    }
  }
  // Some of the strings begin with a good note, as "O2 c#" does, so a string has to be checked
  // whole before its first note is played.
  EXPECT_TRUE(backend.Music().empty());
  EXPECT_TRUE(backend.Samples().empty());
}

TEST(Music, SquareWaveSynthesis) {
  std::vector<int16_t> samples;
  // At 44100 samples a second, 0.01 s is 441 samples; each period is 50 high, then 50 low.
  platform::SynthesizeTone(441, 0.01, samples);  // 100 samples a period
  ASSERT_EQ(samples.size(), 441u);
  EXPECT_EQ(samples[0], platform::kToneAmplitude);
  EXPECT_EQ(samples[49], platform::kToneAmplitude);
  EXPECT_EQ(samples[50], -platform::kToneAmplitude);
  samples.clear();
  // Frequency 0 is a rest: 0.0625 s is 2756.25 samples, kept as 2756 whole ones, all zero.
  platform::SynthesizeTone(0, 0.0625, samples);
  EXPECT_EQ(samples.size(), 2756u);
  for (int16_t s : samples) ASSERT_EQ(s, 0);
}

}  // namespace
