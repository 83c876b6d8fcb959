// solve with --exact: the peaks of the exact force itself, checked against a fine sweep of the
// exact force (its roots are checked beside the fixed rules' in solve_test.cpp); solve --float: the
// floating height of a levitated magnet against the far-field dipole formula, its frequency against
// a central difference of the exact force, unstable balances, loads and the errors.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/calculation/sweep.h"
#include "core/calculation.h"
#include "core/inputs.h"
#include "exact/exact.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// A small light N35 disc (1 mm by 0.866 mm) floating above an N42 disc (10 mm by 8.66 mm) whose
// north pole points down. Height / diameter = sqrt(3) / 2 makes both discs' axial quadrupole
// terms vanish: their fields on the axis are a dipole's to (radius / distance)^4.
const std::vector<std::string> kLevitated = {
    "--orient1", "down",  "--D11", "0",     "--D12", "10mm", "--h1",    "8.66mm", "--Br1",
    "N42",       "--D21", "0",     "--D22", "1mm",   "--h2", "0.866mm", "--Br2",  "N35"};

// The magnets of the inputs with the distance `variable` at `value`, both distances derived.
model::MagnetSystem SystemAt(const std::vector<std::string>& inputs, const std::string& variable,
                             long double value) {
  core::InputTexts texts;
  for (std::size_t i = 0; i + 1 < inputs.size(); i += 2) {
    texts[static_cast<std::size_t>(*core::FindInput(inputs[i].substr(2)))] = inputs[i + 1];
  }
  const core::Configuration c =
      cli::AtSweepValue(core::ReadConfiguration(texts, "--"),
                        variable == "s" ? cli::SweepVariable::kS : cli::SweepVariable::kDZ, value);
  model::MagnetSystem m = c.m;
  core::calculation::StoreDistance(m, c.mode, c.entered);
  return m;
}

long double ExactForceAt(const std::vector<std::string>& inputs, const std::string& variable,
                         long double value) {
  return exact::ExactF12(SystemAt(inputs, variable, value));
}

TEST(SolveExact, ExactPeaksAreAtLeastAsStrongAsAnyPointOfAFineExactSweep) {
  const Outcome o = RunInProcess(
      With({"solve", "dZ", "--peak", "--from", "-0.03", "--to", "0.03", "--exact"}, kNested));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table peaks = ParseCsv(o.out);
  ASSERT_EQ(peaks.rows.size(), 2u) << o.out;
  const Outcome sweep =
      RunInProcess(With({"sweep", "dZ", "-0.03", "0.03", "1201", "--exact"}, kNested));
  long double pull = 0, push = 0;
  for (const auto& row : ParseCsv(sweep.out).rows) {
    const long double f = Full(row.at("exact F12 [N]")), dZ = Full(row.at("dZ [m]"));
    if (std::isnan(f)) {
      continue;
    }
    const long double attraction = dZ > 0 ? -f : dZ < 0 ? f : 0;
    pull = std::max(pull, attraction);
    push = std::max(push, -attraction);
  }
  for (const auto& row : peaks.rows) {
    const long double f = Full(row.at("exact F12 [N]")), dZ = Full(row.at("dZ [m]"));
    const long double attraction = dZ > 0 ? -f : f;
    const long double strongest = row.at("peak") == "attraction" ? pull : push;
    EXPECT_GE(row.at("peak") == "attraction" ? attraction : -attraction, strongest);
    EXPECT_LT(row.at("peak") == "attraction" ? attraction : -attraction, strongest * 1.001L);
    // At a peak the exact stiffness, bisected to its sign change, is 0 to rounding: against
    // the force's scale over the range (golden-section search alone leaves 1e-10 of it).
    EXPECT_LT(std::fabs(Full(row.at("exact k [N/m]"))), 1e-14L * strongest / 0.03L);
  }
}

// Magnet 2 (1 mm by 0.866 mm N35) floats over magnet 1 at the height where the dipole formula
// F = 3 mu0 m1 m2 / (2 pi dZ^4) carries its weight, m = Br V / mu0 each.
TEST(SolveFloat, SmallLightMagnetFloatsAtTheDipoleFormulasHeight) {
  const long double pi = std::numbers::pi_v<long double>, mu0 = 4e-7L * pi, g = 9.80665L;
  const long double V1 = pi * 0.01L * 0.01L / 4 * 0.00866L,
                    V2 = pi * 0.001L * 0.001L / 4 * 0.000866L;
  const long double moment1 = 1.30L * V1 / mu0, moment2 = 1.195L * V2 / mu0;  // typical Br
  const long double weight = 7500 * V2 * g;  // N35's density, 7.5 g/cm3
  const long double dipoleDZ = std::pow(3 * mu0 * moment1 * moment2 / (2 * pi * weight), 0.25L);

  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact);
    std::vector<std::string> args =
        With({"solve", "s", "--float", "--from", "1mm", "--to", "200mm"}, kLevitated);
    if (exact) {
      args.push_back("--exact");
    }
    const Outcome o = RunInProcess(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const Table t = ParseCsv(o.out);
    ASSERT_EQ(t.rows.size(), 1u) << o.out;
    const auto& row = t.rows[0];
    EXPECT_NEAR(Full(row.at("m [kg]")), 7500 * V2, 1e-15L);
    EXPECT_NEAR(Full(row.at(exact ? "exact F12 [N]" : "F12 [N]")), weight, 1e-12L * weight);
    // The next terms are of order (radius / distance)^4 = 1.2e-4 of the force here (measured
    // 5.6e-4), a quarter of that in height; a quadrupole left in would be 50 times more.
    const long double dZ = Full(row.at("dZ [m]"));
    EXPECT_NEAR(dZ, dipoleDZ, 3e-4L * dipoleDZ) << dZ << " " << dipoleDZ;
    // Stable upward: k = 4 F / dZ for the dipole force, and its frequency.
    const long double k = Full(row.at(exact ? "exact k [N/m]" : "k [N/m]"));
    EXPECT_NEAR(k, 4 * weight / dipoleDZ, 1e-3L * k);
    EXPECT_NEAR(Full(row.at("f [Hz]")), std::sqrt(k / (7500 * V2)) / (2 * pi), 1e-15L);
  }
}

// f = sqrt(k / m) / (2 pi) with k from a central difference of the exact force, for magnets of
// the window's size with a 20 g load; the load given as a force adds its weight but no mass.
TEST(SolveFloat, FrequencyMatchesACentralDifferenceOfTheExactForce) {
  const std::vector<std::string> inputs = {"--orient1", "down", "--Br1", "N42",
                                           "--Br2",     "N42",  "--D11", "0"};
  const Outcome byMass = RunInProcess(With(
      {"solve", "s", "--float", "--from", "0", "--to", "0.1", "--load", "20g", "--exact"}, inputs));
  ASSERT_EQ(byMass.status, 0) << byMass.err;
  const Table t = ParseCsv(byMass.out);
  ASSERT_EQ(t.rows.size(), 1u) << byMass.out;
  const long double s = Full(t.rows[0].at("s [m]")), mass = Full(t.rows[0].at("m [kg]"));
  const long double pi = std::numbers::pi_v<long double>;
  EXPECT_NEAR(mass, 7500 * pi * (0.03L * 0.03L - 0.01L * 0.01L) / 4 * 0.02L + 0.02L, 1e-15L);
  const long double h = 1e-6L;
  const long double k =
      -(ExactForceAt(inputs, "s", s + h) - ExactForceAt(inputs, "s", s - h)) / (2 * h);
  EXPECT_NEAR(Full(t.rows[0].at("exact k [N/m]")), k, 1e-6L * k);
  EXPECT_NEAR(Full(t.rows[0].at("f [Hz]")), std::sqrt(k / mass) / (2 * pi),
              1e-6L * std::sqrt(k / mass));

  // The same weight as a force: the same gap, a smaller mass, a higher frequency.
  const Outcome byForce = RunInProcess(With(
      {"solve", "s", "--float", "--from", "0", "--to", "0.1", "--load", "0.196133N", "--exact"},
      inputs));
  ASSERT_EQ(byForce.status, 0) << byForce.err;
  const Table u = ParseCsv(byForce.out);
  ASSERT_EQ(u.rows.size(), 1u);
  EXPECT_NEAR(Full(u.rows[0].at("s [m]")), s, 1e-15L);
  EXPECT_NEAR(Full(u.rows[0].at("m [kg]")), mass - 0.02L, 1e-15L);
  EXPECT_GT(Full(u.rows[0].at("f [Hz]")), Full(t.rows[0].at("f [Hz]")));
}

TEST(SolveFloat, UnstableBalancesHaveNoFrequencyAndANote) {
  // The small magnet inside the ring's hole carries its weight three times along the axis: below
  // and above the ring stably, near the hole's middle unstably.
  const Outcome o = RunInProcess(With({"solve", "dZ", "--float", "--from", "-30mm", "--to", "30mm",
                                       "--Br1", "N42", "--Br2", "N42", "--units", "mm"},
                                      kNested));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), 3u) << o.out;
  std::size_t unstable = 0;
  for (const auto& row : t.rows) {
    const long double k = Full(row.at("k [N/mm]"));
    ASSERT_FALSE(std::isnan(k));
    EXPECT_EQ(std::isnan(Full(row.at("f [Hz]"))), k <= 0) << row.at("dZ [mm]");
    unstable += k <= 0;
  }
  // One note for each.
  std::size_t notes = 0;
  for (std::size_t at = 0;
       (at = o.err.find("is unstable (k <= 0): no frequency", at)) != std::string::npos; ++at) {
    ++notes;
  }
  EXPECT_EQ(notes, unstable) << o.err;
  EXPECT_EQ(unstable, 1u);
  EXPECT_NE(o.err.find("the balance at dZ = 0.0086908615773"), std::string::npos) << o.err;
}

TEST(SolveFloat, NeedsMagnet2sDensityAndSaysWhenNothingFloats) {
  Outcome o = RunInProcess({"solve", "s", "--float", "--from", "0", "--to", "0.1"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("tovirel-cli: solve --float: magnet 2's mass is unknown"), std::string::npos)
      << o.err;
  // Attracting magnets never carry magnet 2's weight above magnet 1.
  o = RunInProcess({"solve", "s", "--float", "--from", "0", "--to", "0.1", "--Br2", "N42"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "s [m],dZ [m],F12 [N],k [N/m],m [kg],f [Hz]\n");
  EXPECT_NE(o.err.find("nowhere in s from 0 to 0.1 m"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("magnet 1 cannot float magnet 2 there: the magnets attract (F12 is at most "
                       "-"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("a float needs like poles facing, a repelling pair: turn magnet 1 over "
                       "with --orient1 down\n"),
            std::string::npos)
      << o.err;
  // Repelling but too weak for the load: how far short, and what to change.
  o = RunInProcess({"solve", "s", "--float", "--from", "0.01", "--to", "0.1", "--Br2", "N42",
                    "--orient1", "down", "--load", "100kg"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find(" there, short of the weight: a lighter load, stronger magnets or a range "
                       "nearer magnet 1\n"),
            std::string::npos)
      << o.err;
}

TEST(SolveFloat, AWeightBeyondTheLargestNumberIsRefusedNamingTheLoad) {
  for (const char* load : {"1e4932kg", "2e4931kg"}) {
    const Outcome o = RunInProcess({"solve", "s", "--float", "--from", "0", "--to", "0.1", "--Br2",
                                    "N42", "--orient1", "down", "--load", load});
    EXPECT_EQ(o.status, 1) << load;
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("is beyond the largest number: give a smaller --load\n"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.err.find("balances"), std::string::npos) << o.err;
  }
}

TEST(SolveFloat, TheSameBitsOnOneThreadAndOnMany) {
  const std::vector<std::string> args = With(
      {"solve", "dZ", "--float", "--from", "-30mm", "--to", "30mm", "--Br1", "N42", "--Br2", "N42"},
      kNested);
  for (const char* exact : {"", "--exact"}) {
    std::vector<std::string> one = With(args, {"--threads", "1"}),
                             many = With(args, {"--threads", "3"});
    if (*exact) {
      one.push_back(exact);
      many.push_back(exact);
    }
    const Outcome a = RunInProcess(one), b = RunInProcess(many);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(ParseCsv(a.out).rows.size(), 3u);
  }
}

TEST(PointMasses, TextAndJsonGiveEachMassWithADensity) {
  // N42's density, 7.5 g/cm3, times pi (0.03^2 - 0.01^2) / 4 x 0.02 m^3.
  const Outcome text = RunInProcess({"point", "--Br2", "N42"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.find("m1 ="), std::string::npos);
  EXPECT_NE(text.out.find("\nm2 = 0.09425 kg\n"), std::string::npos) << text.out;
  const Outcome json = RunInProcess({"point", "--Br1", "N42", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::size_t at = json.out.find("\"m1\": {\"value\": ");
  ASSERT_NE(at, std::string::npos) << json.out;
  const long double m1 = Full(json.out.substr(at + 16, json.out.find(',', at) - at - 16));
  const long double pi = std::numbers::pi_v<long double>;
  EXPECT_EQ(m1, 7500 * (pi * (0.03L * 0.03L - 0.01L * 0.01L) / 4 * 0.02L));
  EXPECT_EQ(json.out.find("\"m2\""), std::string::npos);
}

}  // namespace
}  // namespace cli_test
