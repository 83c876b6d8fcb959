/*
 * Writes a magnet pair's stiffnesses and the forces on a sideways offset magnet, each as lines of
 * text and as JSON. The text goes through Convert and Message for a readable number, the JSON
 * through Full for all the digits. The JSON functions return members without the braces around
 * them, for the caller to place in its own object. For an offset, OffsetRefusal tells whether the
 * position is possible, OffsetForcesOf computes the forces or reports why not, and its result
 * feeds the two writers.
 */
#include "cli/output/side_force_output.h"

#include <cmath>
#include <exception>

#include "cli/output/full_number.h"
#include "cli/output/json_string.h"
#include "numeric/number_text.h"

namespace cli {
namespace {

std::string Message(long double value) {
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  return numeric::MessageNumberFormat(value, ".");
}

// JSON has no infinities: "inf" and "-inf" as strings, as point writes them.
std::string JsonValue(const std::string& full, const std::string& unit) {
  // The test is on the text, so it relies on Full spelling the infinities in just this way.
  const std::string value = full == "inf" || full == "-inf" ? "\"" + full + "\"" : full;
  return "{\"value\": " + value + ", \"unit\": " + JsonString(unit) + "}";
}

}  // namespace

// Must name the product of the units that TorqueIn converts to.
const char* TorqueUnit(const OutputUnits& units) {
  switch (units.system()) {
    case UnitSystem::kMm:
      return "N mm";
    case UnitSystem::kIn:
      return "lbf in";
    case UnitSystem::kSi:
      break;
  }
  return "N m";
}

long double TorqueIn(const OutputUnits& units, long double si) {
  // A force times a length: the units' conversions of both, one after the other.
  return units.Convert(Quantity::kLength, units.Convert(Quantity::kForce, si));
}

PairStiffness StiffnessOf(long double K12) {
  // By Earnshaw's theorem the stiffnesses along three perpendicular axes add up to 0, and about a
  // common axis the two sideways ones are equal. So an axial 100 N/m gives -50 N/m radially: a
  // pair that is stable one way is unstable the other.
  return {K12, -K12 / 2};
}

void WriteStiffnessText(const PairStiffness& k, const OutputUnits& units, std::ostream& out) {
  const std::string unit = units.Unit(Quantity::kStiffness);
  out << "exact k_axial = " << Message(units.Convert(Quantity::kStiffness, k.axial)) << ' ' << unit
      << " (-dF12/ds)\n";
  out << "exact k_radial = " << Message(units.Convert(Quantity::kStiffness, k.radial)) << ' '
      << unit << " (-k_axial / 2, Earnshaw)\n";
  // Testing the axial one is enough, as StiffnessOf makes both infinite together, with opposite
  // signs.
  if (std::isinf(k.axial)) {
    out << "the stiffnesses are infinite: a rim of magnet 2 touches one of magnet 1 of the same "
           "radius\n";
  }
}

std::string StiffnessJson(const PairStiffness& k, const OutputUnits& units) {
  const std::string unit = units.Unit(Quantity::kStiffness);
  return "\"k_axial\": " + JsonValue(units.Full(Quantity::kStiffness, k.axial), unit) +
         ",\n  \"k_radial\": " + JsonValue(units.Full(Quantity::kStiffness, k.radial), unit);
}

void WriteOffsetText(long double e, const exact::OffsetForces& f, const OutputUnits& units,
                     std::ostream& out) {
  const std::string force = units.Unit(Quantity::kForce);
  out << "offset e = " << Message(units.Convert(Quantity::kLength, e)) << ' '
      << units.Unit(Quantity::kLength) << '\n';
  // The note goes by the SI sign, which conversion keeps, as the factors are positive; a force of
  // 0 gets none.
  out << "offset Fx = " << Message(units.Convert(Quantity::kForce, f.Fx)) << ' ' << force
      << (f.Fx < 0   ? " (back toward the axis)"
          : f.Fx > 0 ? " (away from the axis)"
                     : "")
      << '\n';
  out << "offset Fz = " << Message(units.Convert(Quantity::kForce, f.Fz)) << ' ' << force << '\n';
  out << "offset torque = " << Message(TorqueIn(units, f.torque)) << ' ' << TorqueUnit(units)
      << " (about magnet 2's centre; > 0 tips its top toward +x)\n";
}

std::string OffsetJson(long double e, const exact::OffsetForces& f, const OutputUnits& units) {
  // Torque has no Quantity of its own, so units.Full cannot write it: it is converted by TorqueIn
  // and then written by FullNumber.
  return "\"offset\": {\"e\": " + units.Full(Quantity::kLength, e) +
         ", \"Fx\": " + units.Full(Quantity::kForce, f.Fx) +
         ", \"Fz\": " + units.Full(Quantity::kForce, f.Fz) +
         ", \"torque\": " + FullNumber(TorqueIn(units, f.torque)) +
         ", \"units\": {\"e\": " + JsonString(units.Unit(Quantity::kLength)) +
         ", \"Fx\": " + JsonString(units.Unit(Quantity::kForce)) +
         ", \"Fz\": " + JsonString(units.Unit(Quantity::kForce)) +
         ", \"torque\": " + JsonString(TorqueUnit(units)) + "}}";
}

std::optional<exact::OffsetForces> OffsetForcesOf(const model::MagnetSystem& m, long double e,
                                                  std::ostream& err) {
  // A failure becomes one line on `err` and an empty result, which the caller must test for before
  // writing anything.
  try {
    return exact::ExactOffsetForces(m, e);
  } catch (const std::exception& error) {
    err << "tovirel-cli: the offset forces cannot be computed: " << error.what() << '\n';
    return std::nullopt;
  }
}

// Returns the message to show, or nothing when the offset is possible. With D11 = 30 mm and D22 =
// 20 mm, for example, magnet 2 fits in the hole up to e = 15 - 10 = 5 mm.
std::optional<std::string> OffsetRefusal(const model::MagnetSystem& m, long double e,
                                         const OutputUnits& units) {
  if (!exact::OffsetMagnetsOverlap(m, e)) {
    return std::nullopt;
  }
  return "option --offset: at e = " + Message(units.Convert(Quantity::kLength, e)) + " " +
         units.Unit(Quantity::kLength) +
         " the magnets, which overlap in height, would share volume: magnet 2 must stay in "
         "magnet 1's hole (e + D22/2 <= D11/2) or hold magnet 1 in its own (e + D12/2 <= D21/2)";
}

}  // namespace cli
