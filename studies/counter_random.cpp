/*
 * Turns a seed and a position into random numbers by mixing them as key and counter. UniformDraws
 * packs the position into one block and makes two uniforms from its 128 bits, which
 * StandardNormalDraw folds into one normal value. No state is kept, so calls may come in any
 * order.
 */
#include "studies/counter_random.h"

#include <cmath>

namespace studies {

namespace {

constexpr std::uint32_t kMultiplier0 = 0xD2511F53u, kMultiplier1 = 0xCD9E8D57u;
constexpr std::uint32_t kWeyl0 = 0x9E3779B9u, kWeyl1 = 0xBB67AE85u;

long double OpenUnit(std::uint64_t bits) {
  // 63 bits and one half: at most 64 significant bits, which long double holds exactly.
  return (static_cast<long double>(bits >> 1) + 0.5L) * 0x1p-63L;
}

}  // namespace

PhiloxCounter Philox4x32_10(PhiloxCounter c, PhiloxKey key) {
  for (int round = 0; round < 10; ++round) {
    const std::uint64_t product0 = std::uint64_t{kMultiplier0} * c[0];
    const std::uint64_t product1 = std::uint64_t{kMultiplier1} * c[2];
    c = {static_cast<std::uint32_t>(product1 >> 32) ^ c[1] ^ key[0],
         static_cast<std::uint32_t>(product1),
         static_cast<std::uint32_t>(product0 >> 32) ^ c[3] ^ key[1],
         static_cast<std::uint32_t>(product0)};
    // The key must change between rounds; 32-bit wraparound is intended.
    key[0] += kWeyl0;
    key[1] += kWeyl1;
  }
  return c;
}

UniformPair UniformDraws(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream) {
  // Sample and seed are split low word first; changing this layout changes every draw.
  const PhiloxCounter block = Philox4x32_10(
      {static_cast<std::uint32_t>(sample), static_cast<std::uint32_t>(sample >> 32), stream, 0},
      {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)});
  const std::uint64_t first = (std::uint64_t{block[1]} << 32) | block[0];
  const std::uint64_t second = (std::uint64_t{block[3]} << 32) | block[2];
  return {OpenUnit(first), OpenUnit(second)};
}

long double StandardNormalDraw(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream) {
  constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;
  const UniformPair u = UniformDraws(seed, sample, stream);
  // The first uniform is at least 2^-64, so the logarithm is finite and the radius stays below
  // about 9.42.
  const long double radius = std::sqrt(-2.0L * std::log(u.first));
  return radius * std::cos(kTwoPi * u.second);
}

}  // namespace studies
