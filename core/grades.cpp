#include "core/grades.h"

#include <array>
#include <cctype>

#include "core/number_text.h"

namespace core {
namespace {

// Sintered Nd-Fe-B: the number is the energy product in MGOe; the letters after it the
// coercivity class, which leaves the remanence range as it is. Typical Br is the middle of the
// range that common manufacturers' datasheets give for the number.
struct NdFeB {
  int number;
  const char* remanence;
  const char* highestClass;  // the last of "", M, H, SH, UH, EH offered for this number
};
constexpr NdFeB kNdFeB[] = {
    {35, "1.195", "EH"}, {38, "1.235", "EH"}, {40, "1.265", "EH"},
    {42, "1.30", "EH"},  {45, "1.345", "UH"}, {48, "1.395", "SH"},
    {50, "1.425", "H"},  {52, "1.455", "M"},  {55, "1.495", ""},
};
constexpr std::array<const char*, 6> kClasses = {"", "M", "H", "SH", "UH", "EH"};

struct Named {
  const char* grade;
  const char* remanence;
};
// Sm-Co: SmCo5 (YX) and Sm2Co17 (YXG), the middle of the datasheets' Br range; an "H" after the
// number (higher coercivity) has the same range. Hard ferrites: the nominal Br of the US
// ceramic grades and the typical Br of the Y grades.
constexpr Named kOthers[] = {
    {"YX16", "0.82"},   {"YX18", "0.87"},  {"YX20", "0.915"},  {"YX22", "0.94"},
    {"YX24", "0.975"},  {"YXG22", "0.95"}, {"YXG24", "0.985"}, {"YXG26", "1.035"},
    {"YXG28", "1.055"}, {"YXG30", "1.09"}, {"YXG32", "1.115"}, {"C1", "0.23"},
    {"C5", "0.38"},     {"C7", "0.37"},    {"C8", "0.39"},     {"C8A", "0.39"},
    {"C8B", "0.41"},    {"C9", "0.38"},    {"C10", "0.40"},    {"C11", "0.42"},
    {"Y10T", "0.218"},  {"Y25", "0.37"},   {"Y30", "0.385"},   {"Y30BH", "0.39"},
    {"Y33", "0.42"},    {"Y35", "0.41"},
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return upper;
}

}  // namespace

const std::vector<GradeRemanence>& Grades() {
  static const std::vector<GradeRemanence> grades = [] {
    std::vector<GradeRemanence> all;
    for (const NdFeB& g : kNdFeB) {
      for (const char* c : kClasses) {
        all.push_back({"N" + std::to_string(g.number) + c, g.remanence});
        if (std::string_view(c) == g.highestClass) {
          break;
        }
      }
    }
    for (const Named& g : kOthers) {
      all.push_back({g.grade, g.remanence});
      if (std::string_view(g.grade).starts_with("YX")) {
        all.push_back({std::string(g.grade) + "H", g.remanence});
      }
    }
    return all;
  }();
  return grades;
}

std::optional<GradeRemanence> FindGrade(std::string_view text) {
  const std::string name = Upper(TrimFieldText(text));
  for (const GradeRemanence& grade : Grades()) {
    if (grade.grade == name) {
      return grade;
    }
  }
  return std::nullopt;
}

const char* GradeHelp() {
  return R"(Grades for --Br1 and --Br2 (and the Br columns of a batch), with typical remanences from
common manufacturers' datasheets: the middle of each grade's Br range for sintered Nd-Fe-B and
Sm-Co, the nominal Br for hard ferrites. The value used is printed on standard error; measure
your magnets where the last percent matters.
  Nd-Fe-B  N35 N38 N40 N42 N45 N48 N50 N52 N55 (1.195 to 1.495 T), with a coercivity class:
           M up to N52, H up to N50, SH up to N48, UH up to N45, EH up to N42 (N42SH: 1.30 T)
  Sm-Co    SmCo5 YX16 YX18 YX20 YX22 YX24 (0.82 to 0.975 T), Sm2Co17 YXG22 YXG24 YXG26 YXG28
           YXG30 YXG32 (0.95 to 1.115 T), each also with H (YXG26H)
  Ferrite  C1 C5 C7 C8 (= C8A) C8B C9 C10 C11 (0.23 to 0.42 T), Y10T Y25 Y30 Y30BH Y33 Y35
)";
}

}  // namespace core
