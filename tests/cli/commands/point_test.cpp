// point shows what the window shows, and writes in full the model's own values.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/calculation.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// The window's fields, as texts, and its two radio button choices.
struct Fields {
  // Kept as text because the window's fields are text too; a case changes only the ones it is
  // about. Lengths are in metres.
  std::string D11 = "0.01", D12 = "0.03", h1 = "0.02", Br1 = "0.9";
  bool north1Up = true;
  std::string D21 = "0.01", D22 = "0.03", h2 = "0.02", Br2 = "0.9";
  // Chooses what es means: the distance between the magnets' centres when true, the gap when
  // false.
  bool centreDistance = false;
  std::string es = "0", x0 = "0", z0 = "0";
};

// The window's Calculate command on those fields, through its code path, written the way point
// writes each field: the shown text after the quantity's name, then the status line.
std::string WindowShows(const Fields& f) {
  using core::calculation::DistanceMode;
  // Comes before the first parse, so that parsing and calculation run under the same
  // floating-point settings.
  numeric::InitFloatingPointEnvironment();
  model::MagnetSystem m;
  m.D11 = numeric::ParseFieldNumber(f.D11, ".");
  m.D12 = numeric::ParseFieldNumber(f.D12, ".");
  m.h1 = numeric::ParseFieldNumber(f.h1, ".");
  m.Br1 = numeric::ParseFieldNumber(f.Br1, ".");
  m.Orient1 = f.north1Up ? 1 : -1;
  m.D21 = numeric::ParseFieldNumber(f.D21, ".");
  m.D22 = numeric::ParseFieldNumber(f.D22, ".");
  m.h2 = numeric::ParseFieldNumber(f.h2, ".");
  m.Br2 = numeric::ParseFieldNumber(f.Br2, ".");
  const DistanceMode mode = f.centreDistance ? DistanceMode::kCentreDistance : DistanceMode::kGap;
  // Runs once h1 and h2 are in m, because the gap and the centre distance differ by half of each
  // height.
  core::calculation::StoreDistance(m, mode, numeric::ParseFieldNumber(f.es, "."));
  m.x0 = numeric::ParseFieldNumber(f.x0, ".");
  m.z0 = numeric::ParseFieldNumber(f.z0, ".");
  if (auto message = core::calculation::FirstFailedCheck(m, mode, ".")) {
    return *message + "\n";
  }
  // One distance is entered, so the other one is shown: s when dZ was given, dZ when the gap was.
  std::string shown = std::string(f.centreDistance ? "s" : "dZ") + " = " +
                      numeric::ResultNumberFormat(core::calculation::OtherDistance(m, mode), ".") +
                      " m\n";
  // names and units are indexed by the value of Result, so their order must follow its
  // enumerators.
  const std::array<const char*, 5> names = {"B12x = ", "B12z = ", "B12 = ", "Fi12 = ", "F12 = "};
  const std::array<const char*, 5> units = {" T\n", " T\n", " T\n", " deg\n", " N\n"};
  const long double force = core::calculation::ComputeResults(
      m,
      [&](core::calculation::Result which, long double, const std::string& text) {
        const auto i = static_cast<std::size_t>(which);
        shown += names[i] + text + units[i];
      },
      ".");
  return shown + core::calculation::Verdict(force, m.dZ) + "\n";
}

// The same fields as a command line. es goes to --dZ or --s to match the mode, and the numbers
// carry no unit.
std::vector<std::string> PointArgs(const Fields& f) {
  return {"point",
          "--D11",
          f.D11,
          "--D12",
          f.D12,
          "--h1",
          f.h1,
          "--Br1",
          f.Br1,
          "--orient1",
          f.north1Up ? "up" : "down",
          "--D21",
          f.D21,
          "--D22",
          f.D22,
          "--h2",
          f.h2,
          "--Br2",
          f.Br2,
          f.centreDistance ? "--dZ" : "--s",
          f.es,
          "--x",
          f.x0,
          "--z",
          f.z0,
          "--lang",
          "ru"};  // the window's texts
}

// After the first changed case, f = {} restores the defaults, so nothing is carried over from one
// case to the next. A success compares stdout, a refusal stderr, and either way the whole text.
TEST(Point, ShowsWhatTheWindowShows) {
  std::vector<std::pair<std::string, Fields>> cases = {{"initial fields", {}}};
  Fields f;
  f.north1Up = false;
  f.centreDistance = true;
  f.es = "0.03";
  f.x0 = "0.012";
  f.z0 = "-0.004";
  cases.emplace_back("centre distance, north pole down, off the axis", f);
  f = {};
  // With both heights 0.02 the gap of -0.05 means dZ = -0.05 + 0.01 + 0.01 = -0.03: magnet 2's
  // centre lies below magnet 1's.
  f.es = "-0.05";
  f.x0 = "0.02";
  f.z0 = "0.5";
  cases.emplace_back("magnet 1 above, far field point", f);
  f = {};
  f.D11 = "0.04";
  f.D12 = "0.06";
  f.D21 = "0";
  f.D22 = "0.03";
  f.centreDistance = true;
  // Magnet 2's outer diameter, 0.03, is smaller than the 0.04 hole, so equal centres do not make
  // the bodies overlap.
  f.es = "0";
  f.x0 = "0.035";
  cases.emplace_back("magnet 2 centred in magnet 1's hole", f);
  f = {};
  f.Br2 = "0";
  f.es = "0.001";
  cases.emplace_back("magnet 2 without remanence", f);
  f = {};
  // Equal to D11, so the ring has no width and the check stops it.
  f.D12 = "0.01";
  cases.emplace_back("a failed check", f);

  for (const auto& [name, fields] : cases) {
    SCOPED_TRACE(name);
    const Outcome o = RunInProcess(PointArgs(fields));
    // A failed check: the window's own message, after the tool's name.
    EXPECT_EQ(o.out.empty() ? o.err : o.out,
              (o.out.empty() ? "tovirel-cli: " : "") + WindowShows(fields));
  }
}

// The number after "value": in the member `name` of point's JSON.
long double JsonValue(const std::string& json, const std::string& name) {
  // The quotes round the name keep B12 from matching B12x.
  const std::string key = "\"" + name + "\": {\"value\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << name << " in " << json;
    return 0;
  }
  // The number ends at the next comma, so value must be followed by another member.
  const std::size_t start = at + key.size();
  return Full(json.substr(start, json.find(',', start) - start));
}

TEST(Point, WritesTheModelsValuesBitForBit) {
  model::MagnetSystem m{.D11 = 0.004L,
                        .D12 = 0.025L,
                        .h1 = 0.012L,
                        .Br1 = 1.2L,
                        .Orient1 = -1,
                        .D21 = 0,
                        .D22 = 0.02L,
                        .h2 = 0.007L,
                        .Br2 = 1.1L,
                        .dZ = 0.0137L};
  // 0.0137 - 0.006 - 0.0035 = 0.0042 m. The order of the subtractions matters, because another one
  // could round differently and s is compared bit for bit.
  m.s = (m.dZ - m.h1 / 2) - m.h2 / 2;
  const long double x = 0.0071L, z = -0.0023L;
  // The same decimals as the L literals above: a literal without L would be rounded to double
  // first and could differ in the last bits.
  const std::vector<std::string> args = {
      "point",     "--D11", "0.004",  "--D12", "0.025",  "--h1", "0.012",  "--Br1", "1.2",
      "--orient1", "down",  "--D21",  "0",     "--D22",  "0.02", "--h2",   "0.007", "--Br2",
      "1.1",       "--dZ",  "0.0137", "--x",   "0.0071", "--z",  "-0.0023"};
  const std::array<std::pair<const char*, long double>, 6> expected = {{
      {"s", m.s},
      {"B12x", model::B12x(m, x, z)},
      {"B12z", model::B12z(m, x, z)},
      {"B12", model::B12(m, x, z)},
      {"Fi12", model::Fi12(m, x, z)},
      {"F12", model::F12(m)},
  }};

  std::vector<std::string> jsonArgs = args, csvArgs = args;
  jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  const Outcome json = RunInProcess(jsonArgs);
  const Outcome csv = RunInProcess(csvArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  const Table table = ParseCsv(csv.out);
  ASSERT_EQ(table.rows.size(), 1u);
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(JsonValue(json.out, name), value);
    // Fi12 and F12 share their first letter, so the second one is tested before the force's unit
    // is chosen.
    const std::string unit = name[0] == 's'                     ? "m"
                             : name[0] == 'F' && name[1] == 'i' ? "deg"
                             : name[0] == 'F'                   ? "N"
                                                                : "T";
    EXPECT_EQ(Full(table.rows[0].at(std::string(name) + " [" + unit + "]")), value);
  }
  // No --lang is given here, and the verdict comes in English. Magnet 1 is turned down, which
  // makes the force positive.
  EXPECT_NE(json.out.find("\"verdict\": \"F > 0, dZ > 0: the magnets repel\""), std::string::npos)
      << json.out;
}

}  // namespace
}  // namespace cli_test
