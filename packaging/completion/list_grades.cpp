// Prints the magnet grades that tovirel-cli takes for a remanence, one a line, for its bash
// completion: the table itself, not a copy of it.
#include <iostream>

#include "core/grades.h"

int main() {
  for (const core::GradeRemanence& grade : core::Grades()) {
    std::cout << grade.grade << '\n';
  }
}
