#include "platform/money.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/error.h"

namespace platform {

namespace {

// Products of two counts need 128 bits; GCC and Clang both have them.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 Unsigned128;

constexpr int64_t kScale = 10000;

// Rounds the quotient n / d (d > 0) to the nearest integer, halves to even.
Int128 DivideHalfEven(Int128 n, Int128 d) {
  Int128 q = n / d;
  Int128 r = n % d;
  if (r < 0) {  // make the remainder non-negative
    r += d;
    q -= 1;
  }
  Int128 twice = 2 * r;
  if (twice > d || (twice == d && (q & 1) != 0)) q += 1;
  return q;
}

int64_t CheckedCount(Int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) {
    Fail(kOverflow);
  }
  return static_cast<int64_t>(v);
}

// count / 10000 in T, rounded once to the nearest, halves to even. The magnitude is scaled up to
// 127 bits before the whole-number division, so the quotient keeps far more bits than T holds;
// a remainder becomes a sticky lowest bit, and the conversion to T then rounds as the exact
// quotient would. Scaling back by a power of two is exact.
template <typename T>
T RoundedQuotient(int64_t count) {
  if (count == 0) return 0;
  const uint64_t magnitude =
      count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  const int shift = 63 + __builtin_clzll(magnitude);  // top bit to bit 126
  const Unsigned128 scaled = static_cast<Unsigned128>(magnitude) << shift;
  Unsigned128 quotient = scaled / kScale;
  if (scaled % kScale != 0) quotient |= 1;
  const T value = std::ldexp(static_cast<T>(quotient), -shift);
  return count < 0 ? -value : value;
}

}  // namespace

Money Money::FromWhole(int64_t n) {
  return Money{CheckedCount(static_cast<Int128>(n) * kScale)};
}

Money Money::FromDouble(double v) {
  if (!std::isfinite(v)) Fail(kOverflow);
  // Exact: v = mantissa × 2^exponent, so v × 10000 is an exact rational to round.
  int exponent = 0;
  double fraction = std::frexp(v, &exponent);  // v = fraction × 2^exponent, 0.5 <= |fraction| < 1
  auto mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  if (exponent >= 0) {
    // |v| >= 2^53 here only when the result cannot fit; guard the shift.
    if (exponent > 20) Fail(kOverflow);
    return Money{CheckedCount((static_cast<Int128>(mantissa) << exponent) * kScale)};
  }
  if (exponent < -120) return Money{0};  // far below half a count
  Int128 numerator = static_cast<Int128>(mantissa) * kScale;
  Int128 denominator = static_cast<Int128>(1) << (-exponent);
  return Money{CheckedCount(DivideHalfEven(numerator, denominator))};
}

double Money::ToDouble() const {
  return RoundedQuotient<double>(count);
}

float Money::ToSingle() const {
  return RoundedQuotient<float>(count);
}

int64_t Money::ToWhole() const {
  return static_cast<int64_t>(DivideHalfEven(count, kScale));
}

int32_t Money::ToLong() const {
  const int64_t whole = ToWhole();
  if (whole > std::numeric_limits<int32_t>::max() || whole < std::numeric_limits<int32_t>::min()) {
    Fail(kOverflow);
  }
  return static_cast<int32_t>(whole);
}

Money operator+(Money a, Money b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a.count, b.count, &r)) Fail(kOverflow);
  return Money{r};
}

Money operator-(Money a, Money b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a.count, b.count, &r)) Fail(kOverflow);
  return Money{r};
}

Money operator*(Money a, Money b) {
  Int128 product = static_cast<Int128>(a.count) * b.count;
  return Money{CheckedCount(DivideHalfEven(product, kScale))};
}

std::string MoneyText(Money m) {
  std::string text = m.count < 0 ? "-" : " ";
  // Work on the magnitude as unsigned so that the most negative value has one too.
  uint64_t magnitude =
      m.count < 0 ? 0 - static_cast<uint64_t>(m.count) : static_cast<uint64_t>(m.count);
  uint64_t whole = magnitude / kScale;
  auto frac = static_cast<unsigned>(magnitude % kScale);
  if (whole != 0 || frac == 0) text += std::to_string(whole);
  if (frac != 0) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", frac);
    std::string f(digits);
    while (f.back() == '0') f.pop_back();
    text += "." + f;
  }
  return text;
}

std::string NumberText(float v) {
  std::string sign = std::signbit(v) && v != 0 ? "-" : " ";
  if (std::isnan(v)) return " NAN";
  if (std::isinf(v)) return sign + "INF";
  if (v == 0) return " 0";

  // The text is built by appending and by setting characters in place: GCC 12 at -O3 reports
  // an overlapping copy (-Wrestrict, a false alarm) for a literal joined to or assigned to a
  // string here.
  // The exact decimal expansion of the value, then rounding half up at 7 significant digits.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.150e", std::fabs(static_cast<double>(v)));
  std::string all;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  int e10 = std::atoi(p + 1);  // exponent of the first digit
  std::string digits = all.substr(0, 7);
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits[0] = '1';  // every digit was a 9 and is now a 0: 9999999 rounds to 1000000
      e10 += 1;
    } else {
      digits[i] = static_cast<char>(digits[i] + 1);
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int n = static_cast<int>(digits.size());
  const int e = e10 - (n - 1);  // the value is digits × 10^e
  std::string text = sign;
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) {
      text += digits;
      text.append(e, '0');
    } else if (n + e > 0) {
      text.append(digits, 0, n + e);
      text += '.';
      text.append(digits, n + e);
    } else {
      text += '.';
      text.append(-(n + e), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (n > 1) {
      text += '.';
      text.append(digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e10 < 0 ? '-' : '+', std::abs(e10));
    text += exponent;
  }
  return text;
}

}  // namespace platform
