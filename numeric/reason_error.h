// Why a text or a value cannot be used, said without naming what it was given for: the caller
// knows the input, option or column and names it (core::Labelled). Every reader below the front
// ends throws one of these, so that one catch labels them all.
#pragma once

#include <stdexcept>

namespace numeric {

class ReasonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace numeric
