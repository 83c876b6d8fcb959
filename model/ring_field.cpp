#include "model/ring_field.h"

#include <array>
#include <cmath>

#include "model/constants.h"

namespace model {
namespace {

using constants::kNodes;
using constants::kNodeWeight;
using constants::kPi;

// Cosines of the node angles ((i + 0.5) * 2) * pi / 60 and their products with the node weight.
// The same extended values in every call, so they are computed once.
struct Nodes {
  std::array<long double, kNodes> cosine;
  std::array<long double, kNodes> weightedCosine;

  Nodes() {
    for (int i = 0; i < kNodes; ++i) {
      const long double angle = (((i + 0.5L) * 2) * kPi) / kNodes;
      cosine[i] = cosl(angle);
      weightedCosine[i] = cosine[i] * kNodeWeight;
    }
  }
};

const Nodes& TheNodes() {
  static const Nodes nodes;
  return nodes;
}

// The 60-node sum around the circle of diameter D of the sheet current's contribution,
// integrated in closed form over the height: a is the height of the top face above the point,
// b the height of the point above the bottom face.
long double RadialSum(long double D, long double x, long double a, long double b) {
  const Nodes& nodes = TheNodes();
  const long double base = x * x + (D * D) / 4;
  const long double xD = x * D;
  const long double aa = a * a;
  const long double bb = b * b;
  long double sum = 0;
  for (int i = 0; i < kNodes; ++i) {
    const long double rho2 = base - nodes.cosine[i] * xD;
    sum = sum + (1 / sqrtl(rho2 + aa) - 1 / sqrtl(rho2 + bb)) * nodes.weightedCosine[i];
  }
  return sum;
}

long double AxialSum(long double D, long double x, long double a, long double b) {
  const Nodes& nodes = TheNodes();
  const long double base = x * x + (D * D) / 4;
  const long double xD = x * D;
  const long double halfD = D / 2;
  const long double aa = a * a;
  const long double bb = b * b;
  long double sum = 0;
  for (int i = 0; i < kNodes; ++i) {
    const long double c = nodes.cosine[i];
    const long double rho2 = base - c * xD;
    const long double q = ((halfD - c * x) * kNodeWeight) / rho2;
    sum = sum + (b / sqrtl(rho2 + bb) + a / sqrtl(rho2 + aa)) * q;
  }
  return sum;
}

}  // namespace

long double RingField(FieldComponent component, const Ring& ring, long double x, long double z) {
  const long double a = ring.height / 2 - z;
  const long double b = ring.height / 2 + z;
  const auto sum = component == FieldComponent::kRadial ? RadialSum : AxialSum;
  const long double outer = sum(ring.outerDiameter, x, a, b);
  // A solid cylinder has no hole current; its sum would divide 0 by 0 on the axis.
  const long double inner = ring.holeDiameter > 0 ? sum(ring.holeDiameter, x, a, b) : 0;
  return ((ring.remanence / constants::kEightPi) * ring.orientation) *
         (ring.outerDiameter * outer - ring.holeDiameter * inner);
}

}  // namespace model
