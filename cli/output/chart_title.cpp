#include "cli/output/chart_title.h"

#include "numeric/number_text.h"

namespace cli {
namespace {

std::string Number(const OutputUnits& units, Quantity q, long double si) {
  return numeric::ResultNumberFormat(units.Convert(q, si), ".");
}

// The lines with `at1` and `at2` after each magnet's remanence.
std::string Lines(const model::MagnetSystem& m, const OutputUnits& units, const std::string& grade1,
                  const std::string& grade2, const std::string& at1, const std::string& at2) {
  const auto magnet = [&](const char* n, long double hole, long double outer, long double height,
                          long double br, const std::string& grade, const std::string& at,
                          bool up) {
    const auto length = [&](long double v) { return Number(units, Quantity::kLength, v); };
    return std::string("magnet ") + n + ": D" + n + "1 " + length(hole) + ", D" + n + "2 " +
           length(outer) + ", h" + n + " " + length(height) + " " + units.Unit(Quantity::kLength) +
           ", Br" + n + " " + (grade.empty() ? "" : grade + " ") +
           Number(units, Quantity::kInduction, br) + " " + units.Unit(Quantity::kInduction) + at +
           ", north pole " + (up ? "up" : "down");
  };
  return magnet("1", m.D11, m.D12, m.h1, m.Br1, grade1, at1, m.Orient1 > 0) + "\n" +
         magnet("2", m.D21, m.D22, m.h2, m.Br2, grade2, at2, true);
}

}  // namespace

std::string LengthText(long double si, const OutputUnits& units) {
  return Number(units, Quantity::kLength, si) + " " + units.Unit(Quantity::kLength);
}

std::string CelsiusText(long double celsius) {
  return numeric::ResultNumberFormat(celsius, ".") + " C";
}

std::string MagnetLines(const model::MagnetSystem& m, const OutputUnits& units,
                        const std::string& grade1, const std::string& grade2) {
  return Lines(m, units, grade1, grade2, "", "");
}

std::string MagnetLines(const core::Configuration& c, const model::MagnetSystem& m,
                        const OutputUnits& units) {
  const auto at = [](long double T) {
    return T == core::kReferenceTemperature ? std::string() : " at " + CelsiusText(T);
  };
  return Lines(m, units, c.grade1, c.grade2, at(c.T1), at(c.T2));
}

}  // namespace cli
