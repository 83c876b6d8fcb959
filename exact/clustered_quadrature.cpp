/*
 * Builds the Gauss-Legendre rules of each size up to kMaxQuadratureNodes on the first request;
 * later calls only look one up in that shared table.
 */
#include "exact/clustered_quadrature.h"

#include <cmath>

#include "exact/constants.h"

namespace exact {
namespace {

// By Newton's method on the Legendre recurrence.
NodeRule MakeNodeRule(int n) {
  NodeRule rule;
  for (int i = 0; i < n; ++i) {
    long double x = cosl(kPi * (i + 0.75L) / (n + 0.5L));
    long double derivative = 1;
    for (int iteration = 0; iteration < 100; ++iteration) {
      long double p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      if (n == 1) {
        p0 = 1;
      }
      derivative = n * (x * p1 - p0) / (x * x - 1);
      const long double step = p1 / derivative;
      x -= step;
      if (fabsl(step) < 1e-19L) {
        break;
      }
    }
    // The roots x fall from near 1, so the nodes rise on 0 .. 1; halving the interval halves the
    // usual weight's 2 to 1. For n = 1, x = 0 gives t = 0.5 and w = 1.
    rule.t.push_back((1 - x) / 2);
    rule.w.push_back(1 / ((1 - x * x) * derivative * derivative));
  }
  return rule;
}

}  // namespace

const NodeRule& GaussRule(int n) {
  static const std::array<NodeRule, kMaxQuadratureNodes + 1> rules = [] {
    std::array<NodeRule, kMaxQuadratureNodes + 1> all;
    for (int k = 1; k <= kMaxQuadratureNodes; ++k) {
      // Slot 0 stays empty; the clamp below never selects it.
      all[k] = MakeNodeRule(k);
    }
    return all;
  }();
  return rules[std::clamp(n, 1, kMaxQuadratureNodes)];
}

}  // namespace exact
