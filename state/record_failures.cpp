/*
 * Turns failures into messages that name the state file, the record and what it holds, and tracks
 * which record a money value's size comes from. The failure functions all end in
 * platform::FailWithMessage, and the two refusals add the hint on starting afresh. Sum and
 * Difference both go through Combine, which chooses the record to blame before it runs the
 * operation.
 */
#include "state/record_failures.h"

#include <cstdint>

#include "state/state_file.h"

namespace state {

using platform::Money;

namespace {

constexpr const char* kStartAfresh =
    "; to start afresh see \"Resetting money or colours\" in man korvell or the README";

std::string RecordPlace(int r) {
  return std::string(kStateFileName) + ", record " + std::to_string(r) + " (" + RecordContent(r) +
         ")";
}

// The size of a value; that of the most negative one too.
uint64_t Magnitude(Money m) {
  // Negating after the cast to unsigned wraps instead of overflowing: a count of -2^63 gives 2^63,
  // which int64_t cannot hold.
  return m.count < 0 ? 0 - static_cast<uint64_t>(m.count) : static_cast<uint64_t>(m.count);
}

MoneyFrom Combine(MoneyFrom a, MoneyFrom b, Money (*operation)(Money, Money)) {
  // The comparison is strict, so operands of equal size count a as the larger.
  const bool bLarger = Magnitude(b.value) > Magnitude(a.value);
  const int larger = bLarger ? b.record : a.record;
  const int smaller = bLarger ? a.record : b.record;
  const int blamed = larger != 0 ? larger : smaller;
  const auto result = [&] { return operation(a.value, b.value); };
  // The result carries larger, not blamed: with a of size 5 from record 1 and b of size 9 from
  // record 0, an overflow blames record 1 but the result has record 0. When both records are 0, a
  // failure passes through unchanged.
  return MoneyFrom{blamed != 0 ? FromRecord(blamed, result) : result(), larger};
}

}  // namespace

std::string RecordContent(int r) {
  if (r == record::Jackpot) return "the jackpot";
  if (r == record::Bankroll) return "the bankroll";
  if (r == record::BetPerCard) return "the bet per card";
  if (r >= record::CardDigit(1) && r <= record::CardDigit(24)) {
    // Six digits to a card: record 12 gives n = 8, so card 2's digit 3.
    const int n = r - record::CardDigit(1);
    return "card " + std::to_string(n / 6 + 1) + "'s digit " + std::to_string(n % 6 + 1);
  }
  if (r >= record::CardOn(1) && r <= record::CardOn(4)) {
    return "card " + std::to_string(r - record::CardOn(1) + 1) + "'s on/off flag";
  }
  if (r >= record::Colour(0) && r <= record::kCount) {
    static constexpr const char* kParts[4] = {"value", "red level", "green level", "blue level"};
    // Four records to a colour: record 77 gives offset 45, so colour 12's red level.
    const int offset = r - record::Colour(0);
    return "colour " + std::to_string(offset / 4 + 1) + "'s " + kParts[offset % 4];
  }
  return "nothing the game reads";
}

void FailFromRecord(int record, const platform::PlatformError& failure) {
  platform::FailWithMessage(failure.Number(), kStateFileName,
                            RecordPlace(record) + ": " + failure.what());
}

void RefuseRecord(int record, int number, std::string_view reason) {
  platform::FailWithMessage(number, kStateFileName,
                            RecordPlace(record) + ": " + std::string(reason) + kStartAfresh);
}

void RefuseStateFile(const platform::PlatformError& failure) {
  platform::FailWithMessage(failure.Number(), kStateFileName,
                            failure.what() + std::string(kStartAfresh));
}

MoneyFrom Sum(MoneyFrom a, MoneyFrom b) {
  return Combine(a, b, [](Money x, Money y) { return x + y; });
}

MoneyFrom Difference(MoneyFrom a, MoneyFrom b) {
  return Combine(a, b, [](Money x, Money y) { return x - y; });
}

}  // namespace state
