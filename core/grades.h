// Magnet grades with their typical remanence and datasheet facts, so that "--Br1 N42" needs no
// datasheet at hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/materials.h"

namespace core {

struct GradeRemanence {
  std::string grade;      // as the table spells it: "N42SH"
  std::string remanence;  // tesla, as a decimal text read like a field: "1.30"
  Material material;      // its facts; material.Br has the bits of `remanence`
};

// Every grade, Nd-Fe-B first, each spelt as the table spells it.
const std::vector<GradeRemanence>& Grades();

// The grade named by `text` (blanks around it and letter case ignored), or nothing.
std::optional<GradeRemanence> FindGrade(std::string_view text);

// The grades and where their values come from, for the help.
const char* GradeHelp();

}  // namespace core
