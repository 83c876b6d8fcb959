// Gauss-Legendre quadrature after a quintic substitution that clusters the nodes at both ends of
// the interval, for integrands with logarithmic singularities at either end (the rims of the
// magnets' surfaces).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace exact {

// The most Gauss-Legendre nodes a rule has.
inline constexpr int kMaxQuadratureNodes = 64;

// Gauss-Legendre nodes on 0 .. 1 (t and weight).
struct NodeRule {
  std::vector<long double> t, w;
};
// The rule of n nodes, n clamped to 1 .. kMaxQuadratureNodes; made once.
const NodeRule& GaussRule(int n);

// The quintic substitution u(t) = t^3 (10 - 15 t + 6 t^2), du/dt = 30 t^2 (1 - t)^2: a log
// singularity at an end becomes t^2 log t, which the Gauss rule integrates to order 2n.
inline long double Clustered(long double t) {
  return t * t * t * (10 - 15 * t + 6 * t * t);
}
inline long double ClusteredSlope(long double t) {
  const long double c = t * (1 - t);
  return 30 * c * c;
}

// Integrates f over a .. b, f taking its node's distances from a and to b, each computed from the
// substitution on its own side so that it keeps its digits near that end.
template <class F>
long double Integrate(long double a, long double b, int nodes, F f) {
  const NodeRule& rule = GaussRule(nodes);
  const long double length = b - a;
  long double sum = 0;
  for (std::size_t i = 0; i < rule.t.size(); ++i) {
    const long double t = rule.t[i];
    const long double fromA = length * Clustered(t);
    const long double toB = length * Clustered(1 - t);
    sum += rule.w[i] * ClusteredSlope(t) * f(fromA, toB);
  }
  return sum * length;
}

// a .. b cut at each of `cuts` strictly inside it, each piece integrated by Integrate; f takes
// the node's coordinate.
template <class F>
long double IntegratePieces(long double a, long double b, std::array<long double, 4> cuts,
                            int nodes, F f) {
  std::sort(cuts.begin(), cuts.end());
  long double sum = 0;
  long double from = a;
  const auto piece = [&](long double to) {
    sum += Integrate(from, to, nodes, [&](long double fromA, long double toB) {
      return f(fromA <= toB ? from + fromA : to - toB);
    });
    from = to;
  };
  for (const long double cut : cuts) {
    if (cut > from && cut < b) {
      piece(cut);
    }
  }
  piece(b);
  return sum;
}

}  // namespace exact
