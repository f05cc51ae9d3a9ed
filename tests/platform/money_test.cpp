// Money arithmetic, conversions and the two text forms.
#include "platform/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/error.h"
#include "tests/support/platform_errors.h"

namespace {

using platform::Cents;
using platform::Dollars;
using platform::Money;
using platform::MoneyText;
using platform::NumberText;

// Wraps a raw count, which is in ten-thousandths of a dollar: Count(2500) equals Cents(25). The
// expected values below can so be stated to the last unit.
Money Count(int64_t c) {
  return Money{c};
}

TEST(Money, SumsAreExact) {
  EXPECT_EQ(Cents(25) + Cents(25) + Cents(25) + Cents(25), Dollars(1));
  EXPECT_EQ(Dollars(500) - Dollars(1000), Dollars(-500));
}

// A product of two counts carries the scale of 10000 twice, so one factor is divided out and
// rounded. 3333 × 5000 / 10000 is 1666.5, which goes to the even 1666; 3335 × 5000 / 10000 is
// 1667.5, which goes to 1668.
TEST(Money, ProductsRoundHalfToEven) {
  EXPECT_EQ(Cents(75) * Cents(75), Count(5625));      // 0.5625
  EXPECT_EQ(Count(3333) * Cents(50), Count(1666));    // 0.16665 → 0.1666
  EXPECT_EQ(Count(3335) * Cents(50), Count(1668));    // 0.16675 → 0.1668
  EXPECT_EQ(Count(-3333) * Cents(50), Count(-1666));  // symmetric below zero
  EXPECT_EQ(Cents(25) * Money::FromWhole(4), Dollars(1));
}

TEST(Money, LeavingTheRangeIsOverflow) {
  const Money max = Count(std::numeric_limits<int64_t>::max());
  const Money min = Count(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)(max + Count(1)); }), platform::kOverflow);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)(min - Count(1)); }), platform::kOverflow);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)(max * Dollars(2)); }), platform::kOverflow);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)Money::FromDouble(1e300); }),
            platform::kOverflow);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)Money::FromSingle(INFINITY); }),
            platform::kOverflow);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)Money::FromSingle(NAN); }),
            platform::kOverflow);
  // Three billion dollars is a count of 3 × 10^13, well within Money, so the overflow here comes
  // from the narrower result of ToLong.
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { (void)Dollars(3'000'000'000).ToLong(); }),
            platform::kOverflow);
  // The largest count is itself a valid amount: a sum that lands exactly on it must not throw.
  EXPECT_EQ((max - Count(1)) + Count(1), max);
}

TEST(Money, ConversionsRoundToNearestHalvesToEven) {
  EXPECT_EQ(Money::FromSingle(0.1f), Count(1000));  // not 0.10000000149
  EXPECT_EQ(Money::FromDouble(1.23456), Count(12346));
  EXPECT_EQ(Money::FromDouble(-1.23454), Count(-12345));
  EXPECT_EQ(Money::FromDouble(0.00004), Count(0));
  EXPECT_EQ(Money::FromDouble(1e-300), Count(0));
  // The expected count lies just below 2^63, where doubles are 1024 apart, and is not itself a
  // double. Scaling by 10000 in double arithmetic would miss it.
  EXPECT_EQ(Money::FromDouble(922337203685477.0), Count(9223372036854770000));
  EXPECT_EQ(Money::FromDouble(-2.5), Count(-25000));
  EXPECT_EQ(Money::FromWhole(-7), Dollars(-7));
  EXPECT_EQ(Count(25000).ToWhole(), 2);
  EXPECT_EQ(Count(35000).ToWhole(), 4);
  EXPECT_EQ(Count(-25000).ToWhole(), -2);
  EXPECT_EQ(Count(25001).ToWhole(), 3);
  EXPECT_FLOAT_EQ(Cents(25).ToSingle(), 0.25f);
  EXPECT_DOUBLE_EQ(Count(12345).ToDouble(), 1.2345);
}

// ---- count / 10000 rounded once, checked against the exact fraction -------------------------

__extension__ typedef __int128 Int128;

// y = m × 2^e with a whole m of T's precision.
template <typename T>
void Split(T y, int64_t& m, int& e) {
  // frexp gives a fraction from 0.5 up to 1, so scaling it by T's digit count makes m whole
  // without loss. For the double 1.0 the fraction is 0.5 and the exponent 1, giving m = 2^52 and e
  // = -52.
  int exponent = 0;
  const T fraction = std::frexp(y, &exponent);
  m = static_cast<int64_t>(std::ldexp(fraction, std::numeric_limits<T>::digits));
  e = exponent - std::numeric_limits<T>::digits;
}

// The sign of count / 10000 − (a + b) / 2, worked out in whole numbers.
template <typename T>
int CompareWithMidpoint(int64_t count, T a, T b) {
  int64_t ma = 0, mb = 0;
  int ea = 0, eb = 0;
  Split(a, ma, ea);
  Split(b, mb, eb);
  // Taking the smaller exponent keeps both shifts below non-negative, so no bits are dropped.
  // Neighbouring values differ by at most one in exponent, so the sum stays far inside 128 bits.
  const int e = std::min(ea, eb);
  const Int128 sum = (static_cast<Int128>(ma) << (ea - e)) + (static_cast<Int128>(mb) << (eb - e));
  // (a + b) / 2 = sum × 2^(e − 1); both sides times 10000 × 2^(1 − e).
  Int128 lhs = count, rhs = sum * 10000;
  if (1 - e >= 0) {
    lhs <<= 1 - e;
  } else {
    // Reached by floats of about 2^25 and above, whose spacing is more than one dollar; a double
    // in Money's range always has a negative e.
    rhs <<= e - 1;
  }
  return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
}

// Whether v is count / 10000 (count > 0) rounded to the nearest T, halves to the even neighbour.
template <typename T>
bool IsNearest(int64_t count, T v) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(v > 0)) return false;
  // The two neighbours are taken separately because at a power of two the gap below is half the
  // gap above.
  const T below = std::nextafter(v, T{0});
  const T above = std::nextafter(v, std::numeric_limits<T>::infinity());
  const int low = CompareWithMidpoint(count, below, v);
  const int high = CompareWithMidpoint(count, v, above);
  if (low < 0 || high > 0) return false;
  int64_t m = 0;
  int e = 0;
  Split(v, m, e);
  // On an exact tie only the even m passes. 16777217 dollars lies midway between the floats
  // 16777216 (m = 2^23) and 16777218 (m = 2^23 + 1), so only the first is accepted.
  return (low != 0 && high != 0) || m % 2 == 0;
}

TEST(Money, ToDoubleAndToSingleRoundTheExactQuotientOnce) {
  std::vector<int64_t> counts = {1,      2,       3,       9999,    10001,  13137,
                                 248849, 1000000, 5000000, 1 << 30, 9999999};
  for (int64_t c = 1; c <= 20000; ++c) counts.push_back(c);
  // Counts beside powers of two need the most bits: 2^24 + 1 no longer fits a float, nor 2^53 + 1
  // a double. Rounding the count before dividing would round twice.
  for (int shift = 24; shift <= 62; ++shift) {
    counts.push_back((int64_t{1} << shift) - 1);
    counts.push_back((int64_t{1} << shift) + 1);
  }
  counts.push_back(std::numeric_limits<int64_t>::max());
  std::mt19937_64 random(12);
  std::uniform_int_distribution<int64_t> upTo1e12(1, 1'000'000'000'000);
  std::uniform_int_distribution<int64_t> anyCount(1, std::numeric_limits<int64_t>::max());
  for (int i = 0; i < 200000; ++i) counts.push_back(upTo1e12(random));
  for (int i = 0; i < 20000; ++i) counts.push_back(anyCount(random));
  int wrongDoubles = 0, wrongSingles = 0;
  for (int64_t c : counts) {
    // Every count in the list is at least 1, so negating it cannot overflow.
    for (int64_t signedCount : {c, -c}) {
      const double d = Count(signedCount).ToDouble();
      const float f = Count(signedCount).ToSingle();
      // Rounding to the nearest is symmetric, so the negative count rounds to the negated value.
      if (!IsNearest(c, signedCount < 0 ? -d : d) && ++wrongDoubles <= 5) {
        ADD_FAILURE() << "ToDouble of " << signedCount;
      }
      // The miss is counted only when IsNearest fails, and just the first five are printed; the
      // totals checked after the loop still include the rest.
      if (!IsNearest(c, signedCount < 0 ? -f : f) && ++wrongSingles <= 5) {
        ADD_FAILURE() << "ToSingle of " << signedCount;
      }
    }
  }
  EXPECT_EQ(wrongDoubles, 0);
  EXPECT_EQ(wrongSingles, 0);
  // Zero is checked apart, since IsNearest takes only positive values.
  EXPECT_EQ(Count(0).ToDouble(), 0.0);
  EXPECT_EQ(Count(0).ToSingle(), 0.0f);
  // The most negative count has no positive counterpart; the compiler rounds literals once.
  EXPECT_EQ(Count(std::numeric_limits<int64_t>::min()).ToDouble(), -922337203685477.5808);
  EXPECT_EQ(Count(std::numeric_limits<int64_t>::min()).ToSingle(), -922337203685477.5808f);
}

struct MoneyTextCase {
  int64_t count;
  const char* text;
};

// The first character is a minus sign or a space. Trailing zeros are dropped, and so is a zero
// before the point: 2500 gives " .25".
TEST(Money, TextForms) {
  const MoneyTextCase cases[] = {
      {5000000, " 500"},
      {2500, " .25"},
      {125000, " 12.5"},
      {10000, " 1"},
      {0, " 0"},
      {-7500, "-.75"},
      {12345678912, " 1234567.8912"},
      {-1, "-.0001"},
      {-125000, "-12.5"},
      {std::numeric_limits<int64_t>::max(), " 922337203685477.5807"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(MoneyText(Count(c.count)), c.text) << c.count;
}

struct NumberTextCase {
  float value;
  const char* text;
};

// At most seven significant digits are shown, which hides the float error in 0.1f. The rows also
// fix where the exponent form begins: 9999999 and 0.0000001 stay plain, while 10000000 and 1e-8 do
// not.
TEST(NumberText, Table) {
  const NumberTextCase cases[] = {
      {7, " 7"},
      {0.25f, " .25"},
      {20000, " 20000"},
      {12345678, " 1.234568E+07"},
      {0.00001f, " .00001"},
      {0, " 0"},
      {-0.0f, " 0"},
      {-12.5f, "-12.5"},
      {5315.75f, " 5315.75"},
      {21263.01f, " 21263.01"},
      {1000000, " 1000000"},
      {10000000, " 1E+07"},
      {1234567, " 1234567"},
      {0.1f, " .1"},
      {1e-8f, " 1E-08"},
      {0.0000001f, " .0000001"},
      {9999999.0f, " 9999999"},
      {0.0099999998f, " .01"},         // 9999999|776: the rounding carries into a new first digit
      {99999995.0f, " 9.999999E+07"},  // stored as 99999992
      {123456.75f, " 123456.8"},       // the eighth digit rounds half up
      {3.4028235e38f, " 3.402823E+38"},
      {1.0e-45f, " 1.401298E-45"},  // the smallest subnormal, 1.40129846e-45
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, WholeDigitsEndInTheirDigitAndOddValuesNeverCrash) {
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(NumberText(static_cast<float>(d)).back(), '0' + d);
  EXPECT_EQ(NumberText(INFINITY), " INF");
  EXPECT_EQ(NumberText(-INFINITY), "-INF");
  EXPECT_EQ(NumberText(NAN), " NAN");
}

}  // namespace
