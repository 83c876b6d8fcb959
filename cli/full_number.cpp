#include "cli/full_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/number_text.h"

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

// value's 21 significant decimal digits, rounded to nearest with ties to even, as "d.ddd...e+XX".
// value is finite and positive: significand * 2^binaryExponent.
char* WriteDigits(char* out, std::uint64_t significand, int binaryExponent) {
  const int bits = 64 - __builtin_clzll(significand);
  // floor(log10(value)), or one less: corrected below.
  int exponent = static_cast<int>(std::floor((bits - 1 + binaryExponent) * 0.30102999566398119521));
  // value = numerator / denominator * 10^exponent, with 1 <= numerator / denominator < 10.
  Natural numerator(significand), denominator(1);
  numerator.ShiftLeft(std::max(binaryExponent, 0));
  denominator.ShiftLeft(std::max(-binaryExponent, 0));
  if (exponent >= 0) {
    denominator.MultiplyByPowerOfTen(exponent);
  } else {
    numerator.MultiplyByPowerOfTen(-exponent);
  }
  Natural tenTimes = denominator;
  tenTimes.Multiply(10);
  if (Compare(numerator, tenTimes) >= 0) {
    denominator = tenTimes;
    ++exponent;
  }

  char digits[kDigits];
  for (int i = 0; i < kDigits; ++i) {
    if (i > 0) {
      numerator.Multiply(10);
    }
    digits[i] = static_cast<char>(numerator.DivideDigit(denominator));
  }
  // The remainder against half a unit of the last digit.
  numerator.ShiftLeft(1);
  const int half = Compare(numerator, denominator);
  if (half > 0 || (half == 0 && digits[kDigits - 1] % 2 == 1)) {
    int i = kDigits - 1;
    for (; i >= 0 && digits[i] == 9; --i) {
      digits[i] = 0;
    }
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = 1;  // 9.99...95 became 10.0...0
      ++exponent;
    }
  }

  *out++ = static_cast<char>('0' + digits[0]);
  *out++ = '.';
  for (int i = 1; i < kDigits; ++i) {
    *out++ = static_cast<char>('0' + digits[i]);
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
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
  return WriteDigits(out, significand, std::max(biased, 1) - 16383 - 63);
}

std::string FullNumber(long double value) {
  char buffer[kFullNumberSize];
  return std::string(buffer, WriteFullNumber(buffer, value));
}

std::string ShortNumber(long double value) {
  return FormatGeneralNumber(value, 3, 0, ".");
}

}  // namespace cli
