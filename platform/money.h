// Exact money: a signed 64-bit count of ten-thousandths (1.00 is 10000).
//
// Every bankroll, bet, jackpot and stored colour value is a Money. Sums are exact, products are
// rounded half to even, and leaving the range is "Overflow". Single-precision values meet Money
// only through the conversions below.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

struct Money {
  int64_t count = 0;  // ten-thousandths

  static constexpr Money FromCount(int64_t c) { return Money{c}; }
  // n becomes n × 10000, exactly.
  static Money FromWhole(int64_t n);
  // v × 10000 rounded to the nearest count, halves to even; "Overflow" outside the range.
  static Money FromDouble(double v);
  static Money FromSingle(float v) { return FromDouble(static_cast<double>(v)); }

  double ToDouble() const;
  float ToSingle() const;
  // count / 10000 rounded to the nearest whole number, halves to even.
  int64_t ToWhole() const;
  // The same, for a 32-bit whole number: "Overflow" outside its range.
  int32_t ToLong() const;

  friend constexpr auto operator<=>(Money, Money) = default;
};

Money operator+(Money a, Money b);
Money operator-(Money a, Money b);
Money operator*(Money a, Money b);
inline Money& operator+=(Money& a, Money b) {
  return a = a + b;
}
inline Money& operator-=(Money& a, Money b) {
  return a = a - b;
}

// The text form shown after "$ ": " 500", " .25", "-.75", " 1234567.8912".
std::string MoneyText(Money m);

// The text form of a single-precision value: " 7", " .25", " 1.234568E+07".
std::string NumberText(float v);

// Money literals for the game's constants: Dollars(1000) or Cents(25).
constexpr Money Dollars(int64_t d) {
  return Money{d * 10000};
}
constexpr Money Cents(int64_t c) {
  return Money{c * 100};
}

}  // namespace platform
