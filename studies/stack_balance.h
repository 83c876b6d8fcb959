// The balance of a stack's free magnets: the heights where the force of all the other magnets on
// each free one carries its weight and its load, all at once (a column of rings levitating on a
// rod), with the stiffness there and whether the balance is stable along the axis.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "studies/stack.h"

namespace studies {

// Why no balance was found; what() names the magnet and says what falls short.
class BalanceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StackBalance {
  Stack stack;  // the free magnets at their balance heights
  StackForces forces;
  std::vector<std::size_t> free;  // their indices, in the stack's order
  // What each magnet's balance carries (N): its own weight and its load (0 for a fixed magnet),
  // and the mass that moves with it (kg).
  std::vector<long double> weight, mass;
  // The eigenvalues of the free magnets' stiffness matrix K (N/m, increasing): the balance is
  // stable along the axis when every one is positive (each pushes back along its mode), and
  // the natural frequencies of small vertical oscillations, sqrt(eigenvalue of M^-1/2 K M^-1/2)
  // / (2 pi) (Hz, true pi), where it is.
  std::vector<long double> eigenvalues, frequencies;
  bool stable = false;
  long double largestResidual = 0;  // max |Fz - weight| over the free magnets (N)
};

// The heights where each free magnet's net axial force is 0, its bottom face between `from`
// and `to` (m) and never passing another magnet on the axis (a rod keeps their order). Each free
// magnet needs its mass (a grade or a material with a density). Found from the file's heights:
// first each free magnet in turn (lowest first) at the balance of its own force with the others
// held, the stable one nearest to its height among the sign changes on a grid of `steps` steps
// of its range (bisected to neighbouring extended reals), then Newton's method on all of them
// together with the exact stiffness matrix (a step halved until the largest unbalanced force
// falls), repeated until no height moves. Throws BalanceError where a magnet's force does not
// reach its weight in its range, or where no common balance is found.
StackBalance BalanceStack(const Stack& stack, long double from, long double to,
                          std::size_t steps = 400);

}  // namespace studies
