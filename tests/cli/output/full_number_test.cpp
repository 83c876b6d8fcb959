// The full numbers' own conversion against the C library's "%.20Le", value by value.
#include "cli/output/full_number.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Printf(long double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.20Le", value);
  return text;
}

long double FromBits(std::uint64_t significand, unsigned signAndExponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  bytes[8] = static_cast<unsigned char>(signAndExponent);
  bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Counts the values whose text differs, printing the first few.
int Mismatches(const std::vector<long double>& values) {
  int wrong = 0;
  for (const long double v : values) {
    const std::string ours = cli::FullNumber(v), theirs = Printf(v);
    if (ours != theirs && ++wrong <= 5) {
      ADD_FAILURE() << "ours " << ours << ", the C library's " << theirs;
    }
  }
  return wrong;
}

TEST(FullNumber, SpecialValues) {
  EXPECT_EQ(cli::FullNumber(0.0L), "0.00000000000000000000e+00");
  EXPECT_EQ(cli::FullNumber(-0.0L), "-0.00000000000000000000e+00");
  EXPECT_EQ(cli::FullNumber(INFINITY), "inf");
  EXPECT_EQ(cli::FullNumber(-INFINITY), "-inf");
  EXPECT_EQ(cli::FullNumber(std::nanl("")), "nan");
  EXPECT_EQ(cli::FullNumber(-std::nanl("7")), "nan");
  EXPECT_EQ(Mismatches({LDBL_MAX, -LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, -LDBL_TRUE_MIN, LDBL_EPSILON,
                        1, 10, 0.1L, -149.930417062848066640L, 0.02L, 1e-300L, 1e300L,
                        9.999999999999999999995e10L}),
            0);
}

// Every power of ten the type holds, and its neighbours, where the digits turn over.
TEST(FullNumber, PowersOfTenAndTheirNeighbours) {
  std::vector<long double> values;
  for (int e = -4951; e <= 4932; ++e) {
    const long double p = std::strtold(("1e" + std::to_string(e)).c_str(), nullptr);
    values.insert(values.end(), {p, std::nextafterl(p, 0), std::nextafterl(p, INFINITY)});
  }
  EXPECT_EQ(Mismatches(values), 0);
}

// Values whose exact decimal expansion has 22 significant digits ending in 5: m / 2^e, m odd,
// with m 5^e of 22 digits. They fall exactly halfway between two 21-digit texts: ties to even.
TEST(FullNumber, HalfwayCasesRoundToEven) {
  std::mt19937_64 random(12345);
  std::vector<long double> values;
  long double power = 125;  // 5^e, exact up to 5^27
  for (int e = 3; e <= 27; ++e, power *= 5) {
    const long double lowest = std::ceil(1e21L / power), highest = std::floor((1e22L - 1) / power);
    for (int k = 0; k < 400; ++k) {
      const long double span = std::min(highest - lowest, 1.8e19L - lowest);
      std::uint64_t m = static_cast<std::uint64_t>(lowest) +
                        random() % static_cast<std::uint64_t>(std::max(span, 1.0L));
      m |= 1;
      values.push_back(std::ldexp(static_cast<long double>(m), -e));
    }
  }
  EXPECT_EQ(Mismatches(values), 0);
}

// Random bit patterns of every encoding class the arithmetic makes: normal numbers of any
// exponent and sign, half of them of the common magnitudes, and subnormals.
TEST(FullNumber, RandomBitPatternsAndSubnormals) {
  std::mt19937_64 random(2024);
  std::vector<long double> values;
  for (int k = 0; k < 20000; ++k) {
    const std::uint64_t bits = random();
    unsigned signAndExponent = static_cast<unsigned>(random() % 0xFFFF);
    if (k % 2 == 0) {  // the common magnitudes, 1e-40 to 1e25
      signAndExponent = (signAndExponent & 0x8000) | (16383 - 133 + signAndExponent % 217);
    }
    if ((signAndExponent & 0x7FFF) == 0x7FFF) {
      continue;
    }
    const bool subnormal = k % 10 == 1;
    values.push_back(subnormal ? FromBits(bits >> (1 + k % 63), signAndExponent & 0x8000)
                               : FromBits(bits | 1ull << 63, signAndExponent));
  }
  EXPECT_EQ(Mismatches(values), 0);
}

}  // namespace
