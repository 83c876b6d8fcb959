// A stack of coaxial ring magnets, each axially magnetised, at any heights on one axis: the axial
// force on each from all the others and its axial stiffness, from the exact physics of the ideal
// magnets pair by pair (exact/exact.h). The stack's frame: z along the common axis, pointing up,
// from an origin the user chooses; each magnet is placed by the height of its bottom face.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/materials.h"
#include "model/model.h"
#include "model/ring_field.h"
#include "studies/levitation.h"

namespace studies {

struct StackMagnet {
  std::string name;  // as messages name it: "magnet 3", or the name the file gives it
  int line = 0;      // where the file gives it; 0 where it comes from no file
  // Diameters, height and remanence (at the magnet's temperature); orientation +1 north pole up.
  model::Ring ring;
  long double z = 0;  // height of the bottom face (m)
  std::optional<core::Material> material;
  long double T = core::kReferenceTemperature;  // degC
  bool free = false;  // floats: its height is found by the balance (stack_balance.h)
  Load load;          // what a free magnet carries beside its own weight

  long double Top() const { return z + ring.height; }
  // Its mass (kg) where its material gives a density.
  std::optional<long double> Mass() const;
};

struct Stack {
  std::vector<StackMagnet> magnets;
  // What the reading tells (the remanence taken for a grade) and warns of (a temperature beyond
  // the material's working range), each once.
  std::vector<std::string> notes, warnings;
};

// The two magnets of a pair, `lower` (the lower bottom face; the earlier one when both are level)
// as magnet 1 and `upper` as magnet 2 of the model's frame (model/model.h): s the gap from the
// lower's top face to the upper's bottom face (negative where one sits inside the other's hole),
// dZ derived from it. The model's magnet 2 is always magnetised upward; the force on it is
// bilinear in the two magnetisations, so turning both over leaves it as it is, and the pair's
// force is that of the model with Orient1 the product of the two orientations.
model::MagnetSystem PairSystem(const StackMagnet& lower, const StackMagnet& upper);

// Whether magnet i is magnet 1 of the pair (i, j) in PairSystem's sense.
bool IsLowerOfPair(const Stack& stack, std::size_t i, std::size_t j);

// The first pair of magnets that share volume (apart neither in height nor radially, as the
// window's overlap check judges a pair), as indices, or nothing.
struct OverlappingPair {
  std::size_t first, second;
};
std::optional<OverlappingPair> FindOverlap(const Stack& stack);

// The pair's force on the upper magnet (N, +z) and its stiffness -dF/ds (N/m): exact::ExactF12 and
// exact::ExactK12 of PairSystem; the stiffness is infinite where rims of equal radius touch. Throws
// what the exact physics throws for inputs it cannot take (Boost's std::exception).
struct PairForce {
  long double force = 0;
  long double stiffness = 0;
};
PairForce PairForceOf(const StackMagnet& lower, const StackMagnet& upper);

// The force on magnet i alone (N, +z): the same sum, with the same bits, as ForcesOf's.
long double ForceOn(const Stack& stack, std::size_t i);

// For each magnet: the sum of the pair forces on it from every other magnet (N, +z) and its axial
// stiffness, k = -dFz/dz with the others held (N/m), the sum of the pairs' stiffnesses (moving
// either magnet of a pair changes its gap). Newton's third law holds pair by pair: the lower
// magnet gets the negated force of the upper's, so the forces of the whole stack add up to 0 to
// within their rounding. Summed over the other magnets in the stack's order.
struct StackForces {
  std::vector<long double> force, stiffness;
  // K(i, j) = -dF_i/dz_j, row-major, n x n: K(i, i) the stiffness, K(i, j) = -k_ij of the pair
  // (symmetric; each row adds up to 0, as moving the whole stack changes nothing).
  std::vector<long double> matrix;
};
StackForces ForcesOf(const Stack& stack);

// The stack's induction (T) at radius x and height z of its frame: the sum of each magnet's exact
// induction (exact::RingRadial, exact::RingAxial). Rims of different magnets that meet at the
// point are summed together first, as the pair's exact field does, so that equal and opposite
// sheet currents leave a finite radial field; an unbalanced rim gives an infinity.
struct StackInduction {
  long double radial = 0, axial = 0;
};
StackInduction StackFieldAt(const Stack& stack, long double x, long double z);

}  // namespace studies
