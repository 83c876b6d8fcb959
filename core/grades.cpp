#include "core/grades.h"

#include <array>
#include <cctype>

#include "numeric/number_text.h"

namespace core {
namespace {

// Sintered Nd-Fe-B: the number is the energy product in MGOe; the letters after it the
// coercivity class, which sets Hcj and the maximum working temperature and leaves the remanence
// range as it is. Typical Br is the middle of the range that common manufacturers' datasheets
// give for the number.
struct NdFeB {
  int number;
  const char* remanence;
  const char* BrMin;
  const char* BrMax;
  const char* highestClass;  // the last of "", M, H, SH, UH, EH offered for this number
};
constexpr NdFeB kNdFeB[] = {
    {35, "1.195", "1.17", "1.22", "EH"}, {38, "1.235", "1.22", "1.25", "EH"},
    {40, "1.265", "1.25", "1.28", "EH"}, {42, "1.30", "1.28", "1.32", "EH"},
    {45, "1.345", "1.32", "1.37", "UH"}, {48, "1.395", "1.37", "1.42", "SH"},
    {50, "1.425", "1.40", "1.45", "H"},  {52, "1.455", "1.43", "1.48", "M"},
    {55, "1.495", "1.47", "1.52", ""},
};
// The higher classes lose their coercivity more slowly with temperature: their datasheets quote
// a smaller |aHcj|, which keeps Hcj above 0 beyond their maximum working temperature.
struct CoercivityClass {
  const char* suffix;
  long double Hcj;   // A/m, minimum at 20 degC
  long double Tmax;  // degC
  long double aHcj;  // %/K
};
constexpr std::array<CoercivityClass, 6> kClasses = {{
    {"", 955e3L, 80, -0.6L},
    {"M", 1114e3L, 100, -0.6L},
    {"H", 1353e3L, 120, -0.6L},
    {"SH", 1592e3L, 150, -0.55L},
    {"UH", 1989e3L, 180, -0.51L},
    {"EH", 2387e3L, 200, -0.48L},
}};
// N48 and above without a class letter: 11 kOe in the datasheets, not 12.
constexpr long double kHighEnergyHcj = 876e3L;

struct Named {
  const char* grade;
  const char* remanence;
  const char* BrMin;
  const char* BrMax;
  long double Hcj;  // A/m; an "H" variant of Sm-Co has its own (below)
};
// Sm-Co: SmCo5 (YX) and Sm2Co17 (YXG), the middle of the datasheets' Br range; an "H" after the
// number (higher coercivity) has the same range. Hard ferrites: the nominal Br of the US
// ceramic grades (their tables give one value: the range is it +-0.01 T) and the typical Br of
// the Y grades, the middle of their range.
constexpr Named kOthers[] = {
    {"YX16", "0.82", "0.79", "0.85", 1194e3L},   {"YX18", "0.87", "0.84", "0.90", 1194e3L},
    {"YX20", "0.915", "0.89", "0.94", 1194e3L},  {"YX22", "0.94", "0.92", "0.96", 1194e3L},
    {"YX24", "0.975", "0.96", "0.99", 1194e3L},  {"YXG22", "0.95", "0.93", "0.97", 1433e3L},
    {"YXG24", "0.985", "0.95", "1.02", 1433e3L}, {"YXG26", "1.035", "1.02", "1.05", 1433e3L},
    {"YXG28", "1.055", "1.03", "1.08", 1433e3L}, {"YXG30", "1.09", "1.08", "1.10", 1433e3L},
    {"YXG32", "1.115", "1.10", "1.13", 1433e3L}, {"C1", "0.23", "0.22", "0.24", 279e3L},
    {"C5", "0.38", "0.37", "0.39", 199e3L},      {"C7", "0.37", "0.36", "0.38", 318e3L},
    {"C8", "0.39", "0.38", "0.40", 243e3L},      {"C8A", "0.39", "0.38", "0.40", 243e3L},
    {"C8B", "0.41", "0.40", "0.42", 231e3L},     {"C9", "0.38", "0.37", "0.39", 310e3L},
    {"C10", "0.40", "0.39", "0.41", 239e3L},     {"C11", "0.42", "0.41", "0.43", 199e3L},
    {"Y10T", "0.218", "0.200", "0.236", 210e3L}, {"Y25", "0.37", "0.36", "0.38", 140e3L},
    {"Y30", "0.385", "0.37", "0.40", 180e3L},    {"Y30BH", "0.39", "0.38", "0.40", 231e3L},
    {"Y33", "0.42", "0.41", "0.43", 225e3L},     {"Y35", "0.41", "0.40", "0.42", 180e3L},
};

// The facts shared by a family: coefficients (%/K), maximum working temperature (degC), recoil
// permeability, density (kg/m^3), the Curie temperature and the coldest temperature the
// coefficients are quoted for (degC). Tc and Tmin are typical of manufacturers' datasheets:
// sintered Nd-Fe-B 310 C (the lower end of their 310 to 320 C), SmCo5 750 C, Sm2Co17 825 C,
// hard ferrite 450 C; the coefficients of every family are quoted from -40 C.
struct Family {
  long double aBr, aHcj, Tmax, mur, density, Tc, Tmin;
};
constexpr Family kNdFeBFamily{-0.12L, -0.6L, 80, 1.05L, 7500, 310, -40};
constexpr Family kSmCo5{-0.04L, -0.3L, 250, 1.05L, 8300, 750, -40};
constexpr Family kSm2Co17{-0.03L, -0.2L, 300, 1.03L, 8400, 825, -40};
constexpr Family kSm2Co17H{-0.03L, -0.2L, 350, 1.03L, 8400, 825, -40};
constexpr Family kFerrite{-0.2L, 0.3L, 250, 1.1L, 4900, 450, -40};
// The "H" variants of Sm-Co: Hcj of at least 20 kOe (SmCo5) and 25 kOe (Sm2Co17).
constexpr long double kSmCo5HHcj = 1592e3L;
constexpr long double kSm2Co17HHcj = 1990e3L;

Material MakeMaterial(const std::string& grade, const char* remanence, const char* BrMin,
                      const char* BrMax, long double Hcj, const Family& family) {
  Material m;
  m.grade = grade;
  m.Br = numeric::ParseFieldNumber(remanence, ".");
  m.BrMin = numeric::ParseFieldNumber(BrMin, ".");
  m.BrMax = numeric::ParseFieldNumber(BrMax, ".");
  m.Hcj = Hcj;
  m.aBr = family.aBr;
  m.aHcj = family.aHcj;
  m.Tmax = family.Tmax;
  m.mur = family.mur;
  m.density = family.density;
  m.Tc = family.Tc;
  m.Tmin = family.Tmin;
  return m;
}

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
      for (const CoercivityClass& c : kClasses) {
        const std::string name = "N" + std::to_string(g.number) + c.suffix;
        Family family = kNdFeBFamily;
        family.Tmax = c.Tmax;
        family.aHcj = c.aHcj;
        const bool plainHighEnergy = *c.suffix == '\0' && g.number >= 48;
        all.push_back({name, g.remanence,
                       MakeMaterial(name, g.remanence, g.BrMin, g.BrMax,
                                    plainHighEnergy ? kHighEnergyHcj : c.Hcj, family)});
        if (std::string_view(c.suffix) == g.highestClass) {
          break;
        }
      }
    }
    for (const Named& g : kOthers) {
      const std::string_view name = g.grade;
      const bool sm2co17 = name.starts_with("YXG");
      const bool smco5 = !sm2co17 && name.starts_with("YX");
      const Family& family = sm2co17 ? kSm2Co17 : smco5 ? kSmCo5 : kFerrite;
      all.push_back({g.grade, g.remanence,
                     MakeMaterial(g.grade, g.remanence, g.BrMin, g.BrMax, g.Hcj, family)});
      if (smco5 || sm2co17) {
        const std::string h = std::string(g.grade) + "H";
        all.push_back(
            {h, g.remanence,
             MakeMaterial(h, g.remanence, g.BrMin, g.BrMax, sm2co17 ? kSm2Co17HHcj : kSmCo5HHcj,
                          sm2co17 ? kSm2Co17H : kSmCo5)});
      }
    }
    return all;
  }();
  return grades;
}

std::optional<GradeRemanence> FindGrade(std::string_view text) {
  const std::string name = Upper(numeric::TrimFieldText(text));
  for (const GradeRemanence& grade : Grades()) {
    if (grade.grade == name) {
      return grade;
    }
  }
  return std::nullopt;
}

const char* GradeHelp() {
  return R"(Grades for --Br1, --Br2, --material1, --material2 and --material (and the Br columns of a
batch), with typical values of common manufacturers' datasheets and of the grade tables they
follow (MMPA, Chinese national standards): the middle of each grade's Br range for sintered
Nd-Fe-B, Sm-Co and the Y ferrites, the nominal Br (+-0.01 T) for the C ferrites. Vendors' ranges
differ by about 0.01 T. The value used is printed on standard error; measure your magnets where
the last percent matters.
  Nd-Fe-B  N35 N38 N40 N42 N45 N48 N50 N52 N55 (1.195 to 1.495 T), with a coercivity class:
           M up to N52, H up to N50, SH up to N48, UH up to N45, EH up to N42 (N42SH: 1.30 T)
  Sm-Co    SmCo5 YX16 YX18 YX20 YX22 YX24 (0.82 to 0.975 T), Sm2Co17 YXG22 YXG24 YXG26 YXG28
           YXG30 YXG32 (0.95 to 1.115 T), each also with H (YXG26H)
  Ferrite  C1 C5 C7 C8 (= C8A) C8B C9 C10 C11 (0.23 to 0.42 T), Y10T Y25 Y30 Y30BH Y33 Y35
Each grade also knows its minimum Hcj at 20 C, the reversible temperature coefficients of Br
and Hcj from 20 C, its maximum working temperature, recoil permeability and density:
  Nd-Fe-B  Hcj 955 kA/m (876 for plain N48 to N55), M 1114, H 1353, SH 1592, UH 1989, EH 2387;
           up to 80 C, M 100, H 120, SH 150, UH 180, EH 200; Br -0.12 %/K; Hcj -0.6 %/K,
           SH -0.55, UH -0.51, EH -0.48; mur 1.05; 7.5 g/cm3
  SmCo5    Hcj 1194 kA/m, H 1592; up to 250 C; Br -0.04 %/K, Hcj -0.3 %/K; mur 1.05; 8.3 g/cm3
  Sm2Co17  Hcj 1433 kA/m, H 1990; up to 300 C, H 350; Br -0.03 %/K, Hcj -0.2 %/K; mur 1.03;
           8.4 g/cm3
  Ferrite  Hcj 140 (Y25) to 318 kA/m (C7); up to 250 C; Br -0.2 %/K, Hcj +0.3 %/K (rising
           with temperature: cold demagnetises ferrites); mur 1.1; 4.9 g/cm3
The temperature range: the coefficients are linear, and each grade knows its Curie temperature
(typical of manufacturers' datasheets: Nd-Fe-B 310 C, SmCo5 750 C, Sm2Co17 825 C, ferrite
450 C) and the coldest temperature its coefficients are quoted for (the datasheets' -40 C for
every family). A temperature at or above the Curie temperature is refused, as is one where the
coefficients take Br or Hcj to 0 or below: Hcj from 186.7 C for Nd-Fe-B up to the H class
(SH 201.8 C, UH 216.1 C, EH 228.3 C), 353.3 C for SmCo5, 520 C for Sm2Co17. One below -40 C, or above the maximum
working temperature, is warned about.
)";
}

}  // namespace core
