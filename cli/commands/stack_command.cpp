// stack: magnets on one axis read from a JSON file; the axial force on each from all the others
// and its stiffness, the stack's field at a point, the balance of free magnets and each magnet's
// demagnetisation margin, all from the exact physics of the ideal magnets.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/stack_sweep.h"
#include "cli/output/demagnetisation_text.h"
#include "cli/output/full_number.h"
#include "cli/output/json_string.h"
#include "core/inputs.h"
#include "exact/exact.h"
#include "numeric/number_text.h"
#include "studies/stack.h"
#include "studies/stack_balance.h"
#include "studies/stack_demagnetisation.h"
#include "studies/stack_file.h"

namespace cli {
namespace {

// A stack file is made by hand: a few kilobytes. Anything near this is not one.
constexpr std::uintmax_t kMaxStackFileBytes = 16u << 20;

// The name "-" reads standard input to its end; any other name is opened as a file. Every refusal
// of a file is a core::InputError that begins with its name.
std::string ReadStackText(const std::string& name, std::istream& in) {
  if (name == "-") {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // With an error_code the query does not throw. For a name that does not exist it gives false,
  // and the open below then reports the failure.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    throw core::InputError(name + ": it is a directory, not a stack file");
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    throw core::InputError(name + ": cannot open it: " + std::strerror(errno));
  }
  std::string text;
  char buffer[65536];
  // A read that reaches the end of the file fails although it delivered bytes, so gcount keeps the
  // last short block. A file of 70000 bytes comes as 65536, then 4464, then a read of 0 that ends
  // the loop.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    // Checked after each block, so the text never grows more than one buffer past the limit. A
    // file of exactly 16 MiB still passes.
    if (text.size() > kMaxStackFileBytes) {
      throw core::InputError(name + ": more than 16 MiB, too large for a stack file");
    }
  }
  // The loop above always ends with a failed read, so only bad() tells a real read error from the
  // end of the file.
  if (file.bad()) {
    throw core::InputError(name + ": cannot read it: " + std::strerror(errno));
  }
  return text;
}

// The value of an optional length option, read as the inputs are.
std::optional<long double> LengthOption(const CommandLine& line, core::Input input,
                                        std::vector<std::string>& notes) {
  // The entry holds a string only where there is a text to read; anything else counts as an option
  // not given, which the callers see as nullopt rather than 0.
  const auto* text = std::get_if<std::string>(&line.inputs[static_cast<std::size_t>(input)]);
  if (text == nullptr) {
    return std::nullopt;
  }
  return core::ReadInputNumber(input, *text, "--", notes);
}

// JSON has no literal for infinity or for a value that is not a number, so these are written as
// quoted strings. A reader must accept a string where it expects a number.
std::string JsonFull(long double value) {
  if (std::isnan(value)) {
    return "\"nan\"";
  }
  if (std::isinf(value)) {
    return value > 0 ? "\"inf\"" : "\"-inf\"";
  }
  return FullNumber(value);
}

// A value in the text, "12.34 N": the results' 4 digits in the output's units.
std::string Shown(const OutputUnits& units, Quantity q, long double si) {
  if (std::isinf(si)) {
    return std::string(si > 0 ? "inf " : "-inf ") + units.Unit(q);
  }
  return numeric::ResultNumberFormat(units.Convert(q, si), ".") + " " + units.Unit(q);
}

// Values that are not finite skip the unit conversion and become the quoted strings of JsonFull.
std::string JsonIn(const OutputUnits& units, Quantity q, long double si) {
  return std::isfinite(si) ? units.Full(q, si) : JsonFull(si);
}

using Demagnetisations = std::vector<studies::MagnetDemagnetisation>;

// The object has the same keys for every magnet, with null for what is not known: without a check
// all but Hcj are null, and without Hcj the share and the margins are. A note then gives the
// reason.
std::string DemagnetisationJson(const studies::MagnetDemagnetisation& d, const OutputUnits& units) {
  const bool checked = d.check.has_value();
  const bool withHcj = checked && d.Hcj;
  const auto value = [&](bool known, long double v) { return known ? JsonFull(v) : "null"; };
  // The default stands in only so that the members can be read without a check; the flags above
  // keep its values out of the output.
  const exact::Demagnetisation c = d.check.value_or(exact::Demagnetisation{});
  std::string json = "{\"worst_H\": " + value(checked, c.worstH) +
                     ", \"x\": " + (checked ? JsonIn(units, Quantity::kLength, c.worstX) : "null") +
                     ", \"z\": " + (checked ? JsonIn(units, Quantity::kLength, c.worstZ) : "null") +
                     ", \"Hcj\": " + value(d.Hcj.has_value(), d.Hcj.value_or(0)) +
                     ", \"share_past_Hcj\": " + value(withHcj, c.sharePastHcj) +
                     ", \"margin\": " + value(withHcj, c.margin) + ", \"margin_percent\": " +
                     value(withHcj && !std::isnan(c.marginPercent), c.marginPercent) +
                     ", \"permeance_coefficient\": " + value(checked, c.permeance);
  // The missing check is told first, even where Hcj is unknown too, so a magnet gets at most one
  // note.
  if (!checked) {
    json += ", \"note\": \"not magnetised (Br = 0)\"";
  } else if (!d.Hcj) {
    json += ", \"note\": " + JsonString("Hcj unknown: " + d.hcjUnknown);
  }
  return json + "}";
}

// The field at the point asked for, with lengths and induction still unconverted: the writers
// convert them. An angle of exactly 360 marks a point without a field, and both writers test for
// it before they print the angle.
struct FieldPoint {
  long double x = 0, z = 0;
  studies::StackInduction B;
  long double magnitude = 0, angle = 0;
};

// Force, stiffness and weight are indexed as stack.magnets is, so the stack passed in must be the
// one the forces were calculated for. An empty demagnetisation list prints nothing.
void WriteText(const studies::Stack& stack, const studies::StackForces& forces,
               const std::optional<studies::StackBalance>& balance,
               const std::optional<FieldPoint>& field, const Demagnetisations& demagnetisation,
               const OutputUnits& units, std::ostream& out) {
  for (std::size_t i = 0; i < stack.magnets.size(); ++i) {
    const studies::StackMagnet& magnet = stack.magnets[i];
    out << magnet.name << ": z = " << Shown(units, Quantity::kLength, magnet.z)
        << ", Fz = " << Shown(units, Quantity::kForce, forces.force[i])
        << ", k = " << Shown(units, Quantity::kStiffness, forces.stiffness[i]);
    if (const std::optional<long double> mass = magnet.Mass()) {
      out << ", m = " << Shown(units, Quantity::kMass, *mass);
    }
    if (magnet.free) {
      // Reading balance without a test relies on RunStack, which always balances a stack that has
      // a free magnet before it calls a writer.
      out << ", free, carries " << Shown(units, Quantity::kForce, balance->weight[i]);
    }
    out << '\n';
  }
  for (std::size_t i = 0; i < demagnetisation.size(); ++i) {
    WriteMagnetDemagnetisationText(stack.magnets[i].name, "Br", demagnetisation[i], units, out);
  }
  if (balance) {
    out << "balance: " << (balance->stable ? "stable" : "unstable")
        << " along the axis (eigenvalues of the free magnets' stiffness matrix:";
    for (std::size_t k = 0; k < balance->eigenvalues.size(); ++k) {
      out << (k == 0 ? " " : ", ") << Shown(units, Quantity::kStiffness, balance->eigenvalues[k]);
    }
    out << ")";
    // Frequencies are told only for a stable balance, since a motion that is not driven back does
    // not oscillate. WriteJson writes the list in either case, with the stable flag beside it.
    if (balance->stable) {
      out << ", frequencies";
      for (std::size_t k = 0; k < balance->frequencies.size(); ++k) {
        out << (k == 0 ? " " : ", ") << Shown(units, Quantity::kFrequency, balance->frequencies[k]);
      }
    }
    out << "; sideways unstable (Earnshaw): a rod or tube must guide the free magnets\n";
  }
  if (field) {
    out << "at x = " << Shown(units, Quantity::kLength, field->x)
        << ", z = " << Shown(units, Quantity::kLength, field->z)
        << ": Bx = " << Shown(units, Quantity::kInduction, field->B.radial)
        << ", Bz = " << Shown(units, Quantity::kInduction, field->B.axial)
        << ", B = " << Shown(units, Quantity::kInduction, field->magnitude);
    if (field->angle == 360) {
      out << ", Fi = none (no field)\n";
    } else {
      out << ", Fi = " << Shown(units, Quantity::kAngle, field->angle) << '\n';
    }
  }
}

// Quantities that follow the chosen units go through JsonIn; force, mass, weight and temperature
// go through JsonFull unconverted. The units object at the end has to agree with that choice,
// value by value.
void WriteJson(const studies::Stack& stack, const studies::StackForces& forces,
               const std::optional<studies::StackBalance>& balance,
               const std::optional<FieldPoint>& field, const Demagnetisations& demagnetisation,
               const OutputUnits& units, std::ostream& out) {
  out << "{\n  \"magnets\": [\n";
  for (std::size_t i = 0; i < stack.magnets.size(); ++i) {
    const studies::StackMagnet& magnet = stack.magnets[i];
    const std::optional<long double> mass = magnet.Mass();
    out << "    {\"magnet\": " << i + 1 << ", \"name\": " << JsonString(magnet.name)
        << ", \"line\": " << magnet.line
        << ", \"z\": " << JsonIn(units, Quantity::kLength, magnet.z)
        << ", \"free\": " << (magnet.free ? "true" : "false")
        << ", \"Br\": " << JsonIn(units, Quantity::kInduction, magnet.ring.remanence)
        << ", \"T\": " << JsonFull(magnet.T) << ", \"Fz\": " << JsonFull(forces.force[i])
        << ", \"k\": " << JsonIn(units, Quantity::kStiffness, forces.stiffness[i])
        << ", \"m\": " << (mass ? JsonFull(*mass) : "null")
        << ", \"carries\": " << (magnet.free ? JsonFull(balance->weight[i]) : "null");
    // The key is left out altogether when the check was not asked for, unlike the other values of
    // a magnet, which are null when they do not apply.
    if (!demagnetisation.empty()) {
      out << ", \"demagnetisation\": " << DemagnetisationJson(demagnetisation[i], units);
    }
    out << "}" << (i + 1 < stack.magnets.size() ? ",\n" : "\n");
  }
  out << "  ]";
  // Each optional section writes its own leading comma, so the document stays valid JSON with the
  // balance, the field, both or neither.
  if (balance) {
    const auto list = [&](const std::vector<long double>& values, Quantity q) {
      std::string text = "[";
      for (std::size_t k = 0; k < values.size(); ++k) {
        text += (k == 0 ? "" : ", ") + JsonIn(units, q, values[k]);
      }
      return text + "]";
    };
    out << ",\n  \"balance\": {\"stable\": " << (balance->stable ? "true" : "false")
        << ", \"eigenvalues\": " << list(balance->eigenvalues, Quantity::kStiffness)
        << ", \"frequencies\": " << list(balance->frequencies, Quantity::kFrequency)
        << ", \"largest_residual\": " << JsonFull(balance->largestResidual) << "}";
  }
  if (field) {
    out << ",\n  \"field\": {\"x\": " << JsonIn(units, Quantity::kLength, field->x)
        << ", \"z\": " << JsonIn(units, Quantity::kLength, field->z)
        << ", \"Bx\": " << JsonIn(units, Quantity::kInduction, field->B.radial)
        << ", \"Bz\": " << JsonIn(units, Quantity::kInduction, field->B.axial)
        << ", \"B\": " << JsonIn(units, Quantity::kInduction, field->magnitude)
        << ", \"Fi\": " << (field->angle == 360 ? "null" : JsonFull(field->angle)) << "}";
  }
  // Units given as plain literals belong to values written without conversion. If such a value
  // starts to follow the output units, its entry here must change with it.
  out << ",\n  \"units\": {\"z\": " << JsonString(units.Unit(Quantity::kLength))
      << ", \"Br\": " << JsonString(units.Unit(Quantity::kInduction))
      << ", \"T\": \"C\", \"Fz\": \"N\", \"k\": " << JsonString(units.Unit(Quantity::kStiffness))
      << ", \"m\": \"kg\", \"carries\": \"N\", \"eigenvalues\": "
      << JsonString(units.Unit(Quantity::kStiffness))
      << ", \"frequencies\": \"Hz\", \"x\": " << JsonString(units.Unit(Quantity::kLength))
      << ", \"B\": " << JsonString(units.Unit(Quantity::kInduction))
      << ", \"Fi\": \"deg\", \"worst_H\": \"A/m\", \"Hcj\": \"A/m\", \"margin\": \"A/m\"}\n}\n";
}

}  // namespace

// Input errors leave as exceptions for the caller. A stack without a balance returns kExitRefused
// and a failure of the physics kExitFault, each with a message on err. In a run without a sweep,
// out receives nothing until all calculations have succeeded.
int RunStack(const CommandLine& line, const ChartWriters& charts, std::istream& in,
             std::ostream& out, std::ostream& err) {
  const std::string text = ReadStackText(line.batchFile, in);
  const std::string fileName = line.batchFile == "-" ? "standard input" : line.batchFile;
  studies::Stack stack;
  try {
    stack = studies::ReadStackJson(text);
  } catch (const studies::StackError& error) {
    throw core::InputError(fileName + ": " + error.what());
  }
  std::vector<std::string> notes;
  const std::optional<long double> x = LengthOption(line, core::Input::kX, notes);
  const std::optional<long double> z = LengthOption(line, core::Input::kZ, notes);
  // Written as a negated comparison so that a value that is not a number is refused too: every
  // comparison with it is false.
  if (x && !(*x >= 0)) {
    throw core::InputError("--x must be 0 or more");
  }
  const bool floating = std::any_of(stack.magnets.begin(), stack.magnets.end(),
                                    [](const studies::StackMagnet& m) { return m.free; });
  if (floating && !line.rangeGiven) {
    throw core::InputError(fileName +
                           ": free magnets float within a range of heights: give --from A --to B "
                           "(their bottom faces, in the file's frame)");
  }
  // Notes and warnings go to err, which keeps the CSV or JSON on out readable by a program. They
  // come after the checks above, so a refused command line prints only its error.
  for (const std::string& note : stack.notes) {
    err << "tovirel-cli: " << note << '\n';
  }
  for (const std::string& warning : stack.warnings) {
    err << "tovirel-cli: warning: " << warning << '\n';
  }
  if (!floating && line.rangeGiven) {
    err << "tovirel-cli: warning: " << fileName
        << " has no free magnet: --from and --to (the range of free magnets) are not used"
        << (line.stackSweep ? "; the sweep's range is --sweep's FROM and TO\n" : "\n");
  }
  if (line.stackSweep) {
    try {
      if (floating) {
        // RunStackSweep expects free magnets already at their balanced heights, so the balanced
        // stack replaces the one read from the file before the sweep starts.
        stack = studies::BalanceStack(stack, line.from, line.to).stack;
        // The CSV has no place for them: where the field's magnets float.
        for (const studies::StackMagnet& magnet : stack.magnets) {
          if (magnet.free) {
            err << "tovirel-cli: " << magnet.name << " floats with its bottom face at z = "
                << Shown(OutputUnits(line.units), Quantity::kLength, magnet.z) << '\n';
          }
        }
      }
    } catch (const studies::BalanceError& error) {
      // Handlers are tried in order, so the one for std::exception must stay last, or it could
      // take a missing balance for a fault of the physics.
      err << "tovirel-cli: " << fileName << ": no balance: " << error.what() << '\n';
      return kExitRefused;
    } catch (const std::exception& error) {
      err << "tovirel-cli: " << fileName
          << ": the exact physics cannot take this stack: " << error.what() << '\n';
      return kExitFault;
    }
    const bool alongX = line.stackSweep->variable == SweepVariable::kX;
    // The option for the coordinate that is not swept sets the line's position, 0 if absent: a
    // sweep along z without --x runs on the axis itself.
    return RunStackSweep(stack, fileName, line, (alongX ? z : x).value_or(0), charts, out, err);
  }
  studies::StackForces forces;
  std::optional<studies::StackBalance> balance;
  std::optional<FieldPoint> field;
  Demagnetisations demagnetisation;
  try {
    if (floating) {
      balance = studies::BalanceStack(stack, line.from, line.to);
      // From here on the heights are the balanced ones, so the field, the demagnetisation check
      // and the output all describe the floating stack. The forces come with the balance and are
      // not calculated again.
      stack = balance->stack;
      forces = balance->forces;
    } else {
      forces = studies::ForcesOf(stack);
    }
    // One of the two options is enough and the other coordinate is then 0: --x alone asks for the
    // field at that radius at z = 0.
    if (x || z) {
      FieldPoint p{x.value_or(0), z.value_or(0), {}, 0, 0};
      p.B = studies::StackFieldAt(stack, p.x, p.z);
      p.magnitude = std::hypot(p.B.radial, p.B.axial);
      p.angle = exact::ExactFi12(p.B.radial, p.B.axial);
      field = p;
    }
    // Only values that are not numbers stop the command; an infinite force or stiffness passes and
    // is written as inf. Where both are missing for a magnet, the message names the force.
    for (std::size_t i = 0; i < stack.magnets.size(); ++i) {
      if (std::isnan(forces.force[i]) || std::isnan(forces.stiffness[i])) {
        err << "tovirel-cli: " << fileName << ": the exact physics gives no number for the "
            << (std::isnan(forces.force[i]) ? "force" : "stiffness") << " of "
            << stack.magnets[i].name << " (sizes or distances beyond its range)\n";
        return kExitFault;
      }
    }
    if (line.demagnetisation) {
      demagnetisation = studies::CheckStackDemagnetisation(stack);
    }
  } catch (const studies::BalanceError& error) {
    err << "tovirel-cli: " << fileName << ": no balance: " << error.what() << '\n';
    return kExitRefused;
  } catch (const std::exception& error) {
    err << "tovirel-cli: " << fileName
        << ": the exact physics cannot take this stack: " << error.what() << '\n';
    return kExitFault;
  }
  const OutputUnits units(line.units);
  if (line.format == Format::kJson) {
    WriteJson(stack, forces, balance, field, demagnetisation, units, out);
  } else {
    WriteText(stack, forces, balance, field, demagnetisation, units, out);
  }
  // Warnings follow the results and leave the exit status at kExitDone. They count magnets from 1,
  // as the JSON output does.
  for (std::size_t i = 0; i < demagnetisation.size(); ++i) {
    if (const auto warning =
            studies::DemagnetisationWarning(static_cast<int>(i + 1), demagnetisation[i])) {
      err << "tovirel-cli: " << *warning << '\n';
    }
  }
  return kExitDone;
}

}  // namespace cli
