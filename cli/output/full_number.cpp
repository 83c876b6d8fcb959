#include "cli/output/full_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/number_text.h"

namespace cli {
namespace {

static_assert(sizeof(long double) == 16, "x86-64 80-bit long double expected");

constexpr int kDigits = 21;
__extension__ using Wide = unsigned __int128;

// A natural number in base 2^64, least significant limb first, large enough for the exact value
// of any extended-precision number scaled by a power of ten to one digit before the point
// (2^16445 and 10^4951 need 258 limbs).
class Natural {
 public:
  explicit Natural(std::uint64_t value) : size_(value != 0 ? 1 : 0) { limbs_[0] = value; }

  void Multiply(std::uint64_t factor) {
    Wide carry = 0;
    for (int i = 0; i < size_; ++i) {
      carry += static_cast<Wide>(limbs_[i]) * factor;
      limbs_[i] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    if (carry != 0) {
      limbs_[size_++] = static_cast<std::uint64_t>(carry);
    }
  }

  void MultiplyByPowerOfTen(int exponent) {
    constexpr std::uint64_t kTenToThe19 = 10000000000000000000ull;
    for (; exponent >= 19; exponent -= 19) {
      Multiply(kTenToThe19);
    }
    std::uint64_t rest = 1;
    for (; exponent > 0; --exponent) {
      rest *= 10;
    }
    Multiply(rest);
  }

  void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) {
      return;
    }
    const int whole = bits / 64, part = bits % 64;
    if (part != 0) {
      limbs_[size_] = 0;
      for (int i = size_; i > 0; --i) {
        limbs_[i] = limbs_[i] << part | limbs_[i - 1] >> (64 - part);
      }
      limbs_[0] <<= part;
      size_ += limbs_[size_] != 0 ? 1 : 0;
    }
    if (whole != 0) {
      std::memmove(limbs_ + whole, limbs_, sizeof(std::uint64_t) * size_);
      std::fill(limbs_, limbs_ + whole, 0);
      size_ += whole;
    }
  }

  friend int Compare(const Natural& a, const Natural& b) {
    if (a.size_ != b.size_) {
      return a.size_ < b.size_ ? -1 : 1;
    }
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) {
        return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
      }
    }
    return 0;
  }

  // *this -= b, where b <= *this.
  void Subtract(const Natural& b) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t subtrahend = i < b.size_ ? b.limbs_[i] : 0;
      const std::uint64_t difference = limbs_[i] - subtrahend - borrow;
      borrow = (limbs_[i] < subtrahend || (limbs_[i] == subtrahend && borrow != 0)) ? 1 : 0;
      limbs_[i] = difference;
    }
    while (size_ > 0 && limbs_[size_ - 1] == 0) {
      --size_;
    }
  }

  // The quotient *this / divisor when it is below 10, leaving the remainder in *this.
  int DivideDigit(const Natural& divisor) {
    int digit = 0;
    while (Compare(*this, divisor) >= 0) {
      Subtract(divisor);
      ++digit;
    }
    return digit;
  }

 private:
  int size_;
  std::uint64_t limbs_[262];
};

// A value's 21 significant decimal digits (0 to 9 each) and its decimal exponent.
struct Digits {
  char digit[kDigits];
  int exponent;
};

// floor(log10(significand * 2^binaryExponent)), or one less.
int DecimalExponentEstimate(std::uint64_t significand, int binaryExponent) {
  const int bits = 64 - __builtin_clzll(significand);
  return static_cast<int>(std::floor((bits - 1 + binaryExponent) * 0.30102999566398119521));
}

// Rounds to nearest, ties to even, given how the rest compares with half a unit of the last
// digit.
void RoundDigits(Digits& d, int restAgainstHalf) {
  if (restAgainstHalf < 0 || (restAgainstHalf == 0 && d.digit[kDigits - 1] % 2 == 0)) {
    return;
  }
  int i = kDigits - 1;
  for (; i >= 0 && d.digit[i] == 9; --i) {
    d.digit[i] = 0;
  }
  if (i >= 0) {
    ++d.digit[i];
  } else {
    d.digit[0] = 1;  // 9.99...95 became 10.0...0
    ++d.exponent;
  }
}

// The digits by long division of the exact value, for any finite positive value
// significand * 2^binaryExponent.
Digits DigitsByDivision(std::uint64_t significand, int binaryExponent) {
  Digits d;
  d.exponent = DecimalExponentEstimate(significand, binaryExponent);
  // value = numerator / denominator * 10^exponent, with 1 <= numerator / denominator < 10.
  Natural numerator(significand), denominator(1);
  numerator.ShiftLeft(std::max(binaryExponent, 0));
  denominator.ShiftLeft(std::max(-binaryExponent, 0));
  if (d.exponent >= 0) {
    denominator.MultiplyByPowerOfTen(d.exponent);
  } else {
    numerator.MultiplyByPowerOfTen(-d.exponent);
  }
  Natural tenTimes = denominator;
  tenTimes.Multiply(10);
  if (Compare(numerator, tenTimes) >= 0) {
    denominator = tenTimes;
    ++d.exponent;
  }
  for (int i = 0; i < kDigits; ++i) {
    if (i > 0) {
      numerator.Multiply(10);
    }
    d.digit[i] = static_cast<char>(numerator.DivideDigit(denominator));
  }
  numerator.ShiftLeft(1);
  RoundDigits(d, Compare(numerator, denominator));
  return d;
}

// 5^0 to 5^55, the powers that fit 128 bits.
constexpr int kLargestPowerOfFive = 55;
constexpr auto kPowersOfFive = [] {
  std::array<Wide, kLargestPowerOfFive + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= kLargestPowerOfFive; ++i) {
    powers[i] = powers[i - 1] * 5;
  }
  return powers;
}();

constexpr Wide kTenToThe19 = 10000000000000000000ull;
constexpr Wide kTenToThe20 = kTenToThe19 * 10, kTenToThe21 = kTenToThe20 * 10;

// value * 10^scale = significand * 5^scale * 2^(scale + binaryExponent) as an integer part of at
// most 128 bits and how the fraction compares with 1/2, in 192-bit arithmetic.
Wide ScaledInteger(std::uint64_t significand, int binaryExponent, int scale,
                   int& fractionAgainstHalf) {
  const Wide five = kPowersOfFive[scale];
  const Wide low = static_cast<Wide>(significand) * static_cast<std::uint64_t>(five);
  const Wide high = static_cast<Wide>(significand) * static_cast<std::uint64_t>(five >> 64);
  const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
  const std::uint64_t limb[3] = {
      static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
      static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64)};
  const int shift = -(scale + binaryExponent);
  fractionAgainstHalf = -1;
  if (shift <= 0) {  // an integer: the callers keep it below 2^74
    return (static_cast<Wide>(limb[1]) << 64 | limb[0]) << -shift;
  }
  const auto bit = [&](int i) { return i < 192 && (limb[i / 64] >> (i % 64) & 1) != 0; };
  const auto limbAt = [&](int i) { return i < 3 ? limb[i] : 0; };
  // The integer part: bits shift and up.
  const int whole = shift / 64, part = shift % 64;
  Wide integer = 0;
  for (int i = 1; i >= 0; --i) {
    const std::uint64_t lower = limbAt(whole + i), upper = limbAt(whole + i + 1);
    const std::uint64_t shifted = part == 0 ? lower : lower >> part | upper << (64 - part);
    integer = integer << 64 | shifted;
  }
  // The fraction: bit shift - 1 is its half; any bit below it makes it more.
  if (bit(shift - 1)) {
    const int below = shift - 1;
    bool more = (limbAt(below / 64) & ((std::uint64_t{1} << (below % 64)) - 1)) != 0;
    for (int i = 0; i < below / 64 && !more; ++i) {
      more = limb[i] != 0;
    }
    fractionAgainstHalf = more ? 1 : 0;
  }
  return integer;
}

// The digits with 128-bit integers, for values from about 1e-35 to 1e20 (all that sweeps, maps
// and batches give in practice); false outside them.
bool DigitsByScaling(std::uint64_t significand, int binaryExponent, Digits& d) {
  int exponent = DecimalExponentEstimate(significand, binaryExponent);
  int scale = kDigits - 1 - exponent;
  if (scale < 0 || scale > kLargestPowerOfFive) {
    return false;
  }
  int fraction = 0;
  Wide n = ScaledInteger(significand, binaryExponent, scale, fraction);
  if (n >= kTenToThe21) {  // the estimate was one short
    ++exponent;
    if (--scale < 0) {
      return false;
    }
    n = ScaledInteger(significand, binaryExponent, scale, fraction);
  }
  if (fraction > 0 || (fraction == 0 && (n & 1) != 0)) {
    ++n;
  }
  if (n == kTenToThe21) {
    n = kTenToThe20;
    ++exponent;
  }
  d.exponent = exponent;
  std::uint64_t rest = static_cast<std::uint64_t>(n % kTenToThe19);
  const unsigned top = static_cast<unsigned>(n / kTenToThe19);  // 10 to 99
  for (int i = kDigits - 1; i >= 2; --i, rest /= 10) {
    d.digit[i] = static_cast<char>(rest % 10);
  }
  d.digit[0] = static_cast<char>(top / 10);
  d.digit[1] = static_cast<char>(top % 10);
  return true;
}

// "d.ddd...e+XX", the exponent with at least two digits.
char* WriteDigits(char* out, const Digits& d) {
  *out++ = static_cast<char>('0' + d.digit[0]);
  *out++ = '.';
  for (int i = 1; i < kDigits; ++i) {
    *out++ = static_cast<char>('0' + d.digit[i]);
  }
  *out++ = 'e';
  *out++ = d.exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(d.exponent);
  if (magnitude >= 1000) {
    *out++ = static_cast<char>('0' + magnitude / 1000);
  }
  if (magnitude >= 100) {
    *out++ = static_cast<char>('0' + magnitude / 100 % 10);
  }
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

}  // namespace

char* WriteFullNumber(char* out, long double value) {
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);  // whatever the sign and payload
    return out + 3;
  }
  if (std::signbit(value)) {
    *out++ = '-';
  }
  if (std::isinf(value)) {
    std::memcpy(out, "inf", 3);
    return out + 3;
  }
  // The 64-bit significand with its explicit leading bit, then sign and 15-bit biased exponent.
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::memcpy(&significand, bytes, sizeof significand);
  const int biased = (bytes[8] | bytes[9] << 8) & 0x7FFF;
  if (significand == 0) {
    static constexpr char kZero[] = "0.00000000000000000000e+00";
    std::memcpy(out, kZero, sizeof kZero - 1);
    return out + sizeof kZero - 1;
  }
  // A subnormal's exponent is that of the smallest normal number.
  const int binaryExponent = std::max(biased, 1) - 16383 - 63;
  Digits d;
  if (!DigitsByScaling(significand, binaryExponent, d)) {
    d = DigitsByDivision(significand, binaryExponent);
  }
  return WriteDigits(out, d);
}

std::string FullNumber(long double value) {
  char buffer[kFullNumberSize];
  return std::string(buffer, WriteFullNumber(buffer, value));
}

std::string ShortNumber(long double value) {
  return numeric::FormatGeneralNumber(value, 3, 0, ".");
}

}  // namespace cli
