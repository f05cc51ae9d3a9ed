// Failures that a value of the state file causes. The game takes every value as stored, so a
// value no game writes (a jackpot at the end of the money's range, a card digit that is not a
// number) fails where it is first used; these tell that failure with the file and the record:
//
//     jackpot.odf, record 1 (the jackpot): Overflow
//
// and a value that can only fail stops the start with the way to start afresh.
#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/money.h"

namespace state {

// What a record holds, as failures name it: "the jackpot", "card 2's digit 3", "colour 12's
// red level".
std::string RecordContent(int record);

// Ends the run with the failure, told as caused by the record's value:
// "jackpot.odf, record 1 (the jackpot): " and the failure's message.
[[noreturn]] void FailFromRecord(int record, const platform::PlatformError& failure);

// Runs f; a failure that names no file (an overflow) is told as caused by the record's value.
template <typename F>
auto FromRecord(int record, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const platform::PlatformError& e) {
    if (!e.FileName().empty()) throw;
    FailFromRecord(record, e);
  }
}

// Ends the start: the record's value can only fail, for the reason given. The message says how
// to start afresh.
[[noreturn]] void RefuseRecord(int record, int number, std::string_view reason);

// Ends the start: the state file as a whole can only fail (it is not a plain file, or it is too
// large), as failure says; the message adds how to start afresh.
[[noreturn]] void RefuseStateFile(const platform::PlatformError& failure);

// A money value with the record its size comes from: 0 for a value the game made itself.
struct MoneyFrom {
  platform::Money value;
  int record = 0;
};

// a + b and a − b. Leaving the range takes an operand of more than half of it, so an overflow is
// told as caused by the record of the operand larger in size (or by the other's when that one is
// the game's own). The result's size comes from the record of the larger operand.
MoneyFrom Sum(MoneyFrom a, MoneyFrom b);
MoneyFrom Difference(MoneyFrom a, MoneyFrom b);

}  // namespace state
