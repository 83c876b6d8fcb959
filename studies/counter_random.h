// Random draws that depend only on a seed and a position: the counter-based generator
// Philox4x32-10 (Salmon, Moraes, Dror and Shaw, "Parallel random numbers: as easy as 1, 2, 3",
// SC11, 2011), so that any thread, process or range of samples gets the same draw for the same
// (seed, sample, input) with no state passed between them.
#pragma once

#include <array>
#include <cstdint>

namespace studies {

using PhiloxCounter = std::array<std::uint32_t, 4>;
using PhiloxKey = std::array<std::uint32_t, 2>;

// Ten rounds of Philox4x32 on the counter with the key: 128 random bits.
PhiloxCounter Philox4x32_10(PhiloxCounter counter, PhiloxKey key);

// The two draws in (0, 1) of position (sample, stream) under `seed`: the 128 bits of one Philox
// block, each half as 63 bits plus one half, so neither is ever exactly 0 or 1. Exact in long
// double.
struct UniformPair {
  long double first, second;
};
UniformPair UniformDraws(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream);

// A standard normal draw of the same position, by the Box-Muller transform of its two uniforms
// (sqrt(-2 ln u1) cos(2 pi u2)): one block per draw, so that it too depends only on the position.
long double StandardNormalDraw(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream);

}  // namespace studies
