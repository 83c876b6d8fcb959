#include "cli/chart_title.h"

#include "core/number_text.h"

namespace cli {
namespace {

std::string Number(const OutputUnits& units, Quantity q, long double si) {
  return ResultNumberFormat(units.Convert(q, si), ".");
}

}  // namespace

std::string LengthText(long double si, const OutputUnits& units) {
  return Number(units, Quantity::kLength, si) + " " + units.Unit(Quantity::kLength);
}

std::string MagnetLines(const model::MagnetSystem& m, const OutputUnits& units,
                        const std::string& grade1, const std::string& grade2) {
  const auto magnet = [&](const char* n, long double hole, long double outer, long double height,
                          long double br, const std::string& grade, bool up) {
    const auto length = [&](long double v) { return Number(units, Quantity::kLength, v); };
    return std::string("magnet ") + n + ": D" + n + "1 " + length(hole) + ", D" + n + "2 " +
           length(outer) + ", h" + n + " " + LengthText(height, units) + ", Br" + n + " " +
           (grade.empty() ? "" : grade + " ") + Number(units, Quantity::kInduction, br) + " " +
           units.Unit(Quantity::kInduction) + ", north pole " + (up ? "up" : "down");
  };
  return magnet("1", m.D11, m.D12, m.h1, m.Br1, grade1, m.Orient1 > 0) + "\n" +
         magnet("2", m.D21, m.D22, m.h2, m.Br2, grade2, true);
}

}  // namespace cli
