// --real: the real magnets' force as point writes it, with each magnet's recoil permeability from
// its grade or material, and 1 for a bare remanence number.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "exact/recoil_force.h"
#include "model/model.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/magnet_systems.h"

namespace cli_test {
namespace {

TEST(Real, WritesTheRealForceBesideTheExactOneWithEachMagnetsMuR) {
  // A grade's mu_r (N42: 1.05, Nd-Fe-B's) and a user material's mur=.
  const Outcome o = RunInProcess(
      Cylinders({"--Br1", "N42", "--material2", "Br=1.2T,mur=1.1", "--real", "--format", "csv"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto row = ParseCsv(o.out).rows.at(0);
  const model::MagnetSystem m = CylindersSystem(1.3L, 1.2L);
  EXPECT_EQ(Full(row.at("exact F12 [N]")), exact::ExactF12(m));
  EXPECT_EQ(Full(row.at("real F12 [N]")), exact::RealF12(m, 1.05L, 1.1L).real);
  EXPECT_EQ(Full(row.at("mur1")), 1.05L);
  EXPECT_EQ(Full(row.at("mur2")), 1.1L);

  const Outcome json = RunInProcess(
      Cylinders({"--Br1", "N42", "--material2", "Br=1.2T,mur=1.1", "--real", "--format", "json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"real\": -"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"real_relative_to_exact\": -"), std::string::npos);

  const Outcome text = RunInProcess(Cylinders({"--material", "N42", "--real"}));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("real F12 = -107.9"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("(mu_r1 = 1.05, mu_r2 = 1.05), -2.031 % from the exact ideal force"),
            std::string::npos)
      << text.out;
}

TEST(Real, IdealMagnetsKeepTheExactForceAndAreNoted) {
  // Bare remanences, and a material that gives no mur: mu_r 1, the exact force to the bit.
  const Outcome o = RunInProcess(Cylinders(
      {"--Br1", "1.3", "--material2", "Br=1.3T", "--real", "--exact", "--format", "csv"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto row = ParseCsv(o.out).rows.at(0);
  EXPECT_EQ(row.at("real F12 [N]"), row.at("exact F12 [N]"));
  EXPECT_NE(o.err.find("magnet 1 has no material: taken as an ideal magnet (recoil permeability "
                       "1)"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("magnet 2: the material gives no mur: taken as an ideal magnet"),
            std::string::npos)
      << o.err;
  // Without --real nothing of it is written.
  const Outcome exact = RunInProcess(Cylinders({"--Br1", "1.3", "--exact", "--format", "csv"}));
  EXPECT_EQ(exact.out.find("real"), std::string::npos);
}

TEST(Real, WarnsBeyondTheCheckedRangeAndRefusesWhereTheCorrectionFails) {
  const Outcome soft = RunInProcess(Cylinders({"--material", "Br=1.3T,mur=1.3", "--real"}));
  ASSERT_EQ(soft.status, 0) << soft.err;
  EXPECT_NE(soft.err.find("warning: magnet 1: recoil permeability 1.3 lies outside 1 .. 1.1"),
            std::string::npos)
      << soft.err;
  // Magnet 2 of no remanence and mu_r 1 (air) beside a soft magnet 1: no force at all.
  const Outcome none = RunInProcess(
      Cylinders({"--material1", "Br=1.3T,mur=1.05", "--Br2", "0", "--real", "--format", "json"}));
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("\"real\": -0.0"), std::string::npos) << none.out;
}

// The value after "key": in a JSON text, from `from` on.
// The tolerance study takes the real magnets where both have a material, and says so; --exact
// keeps the ideal magnets' study, a bare remanence the ideal magnets too.
TEST(Real, ToleranceTakesTheRealMagnetsWhereTheMaterialsAreKnown) {
  const std::vector<std::string> study = {"tolerance", "--samples", "20",    "--format", "json",
                                          "--D11",     "0",         "--D21", "0"};
  const auto run = [&](const std::vector<std::string>& more) {
    std::vector<std::string> args = study;
    args.insert(args.end(), more.begin(), more.end());
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  };
  model::MagnetSystem m{.D11 = 0,
                        .D12 = 0.03L,
                        .h1 = 0.02L,
                        .Br1 = 1.3L,
                        .Orient1 = 1,
                        .D21 = 0,
                        .D22 = 0.03L,
                        .h2 = 0.02L,
                        .Br2 = 1.3L,
                        .s = 0};
  m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
  const auto nominal = [&](const std::string& json) {
    return Full(Member(json, "nominal", json.find("\"F12\": {")));
  };
  const std::string real = run({"--material", "N42"});
  EXPECT_EQ(Member(real, "physics"), "\"real\"");
  EXPECT_EQ(Full(Member(real, "mur1")), 1.05L);
  EXPECT_EQ(nominal(real), exact::RealF12(m, 1.05L, 1.05L).real);
  const std::string ideal = run({"--material", "N42", "--exact"});
  EXPECT_EQ(Member(ideal, "physics"), "\"exact\"");
  EXPECT_EQ(nominal(ideal), exact::ExactF12(m));
  EXPECT_EQ(Member(ideal, "mur1"), "");
  // One magnet of a bare remanence: the ideal magnets, unless --real asks (that one ideal).
  EXPECT_EQ(Member(run({"--material1", "N42", "--Br2", "1.3"}), "physics"), "\"exact\"");
  const std::string asked = run({"--material1", "N42", "--Br2", "1.3", "--real"});
  EXPECT_EQ(Member(asked, "physics"), "\"real\"");
  EXPECT_EQ(nominal(asked), exact::RealF12(m, 1.05L, 1).real);
}

// solve --float --real: the real magnets float the disc where their own force carries it, lower
// than the ideal magnets do.
TEST(Real, FloatsWhereTheRealForceCarriesTheWeight) {
  const std::vector<std::string> args = {
      "solve",     "s",     "--float", "--load", "5g",    "--from", "0",    "--to",  "100mm",
      "--orient1", "down",  "--D11",   "0",      "--D12", "20mm",   "--h1", "10mm",  "--Br1",
      "N42",       "--D21", "0",       "--D22",  "10mm",  "--h2",   "5mm",  "--Br2", "N42"};
  std::vector<std::string> real = args, ideal = args;
  real.push_back("--real");
  ideal.push_back("--exact");
  const Outcome r = RunInProcess(real), e = RunInProcess(ideal);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(e.status, 0) << e.err;
  const auto realRow = ParseCsv(r.out).rows.at(0), idealRow = ParseCsv(e.out).rows.at(0);
  const long double s = Full(realRow.at("s [m]"));
  const long double weight = Full(realRow.at("m [kg]")) * 9.80665L;
  EXPECT_NEAR(Full(realRow.at("real F12 [N]")), weight, 1e-15L * weight);
  EXPECT_LT(s, Full(idealRow.at("s [m]")) - 0.5e-3L);  // about 0.7 mm lower
  model::MagnetSystem m{.D11 = 0,
                        .D12 = 0.02L,
                        .h1 = 0.01L,
                        .Br1 = 1.3L,
                        .Orient1 = -1,
                        .D21 = 0,
                        .D22 = 0.01L,
                        .h2 = 0.005L,
                        .Br2 = 1.3L,
                        .s = s};
  m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
  EXPECT_NEAR(exact::RealF12(m, 1.05L, 1.05L).real, weight, 1e-12L * weight);
  EXPECT_GT(Full(realRow.at("real k [N/m]")), 0);
}

// sweep --real: each row's real force beside its exact one.
TEST(Real, SweepsTheRealForce) {
  const Outcome o = RunInProcess({"sweep", "s", "0", "4mm", "3", "--material", "N42", "--real"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Table table = ParseCsv(o.out);
  ASSERT_EQ(table.rows.size(), 3u);
  model::MagnetSystem m = test_systems::TouchingRings();
  m.Br1 = m.Br2 = 1.3L;
  for (const auto& row : table.rows) {
    m.s = Full(row.at("s [m]"));
    m.dZ = Full(row.at("dZ [m]"));
    EXPECT_EQ(Full(row.at("exact F12 [N]")), exact::ExactF12(m));
    EXPECT_EQ(Full(row.at("real F12 [N]")), exact::RealF12(m, 1.05L, 1.05L).real);
  }
}

// batch --real: each row's real force with its own materials' mu_r, to the bits of point --real;
// a row whose real force or checks fail says why and stops none of the others, and every column
// batch writes without --real keeps its bits.
TEST(Real, BatchGivesEachRowItsOwnRealForce) {
  const std::vector<std::string> columns = {"D11", "D12",       "h1",        "D21", "D22", "h2",
                                            "dZ",  "material1", "material2", "Br1", "Br2"};
  struct Row {
    const char* what;
    std::vector<std::string> cells;  // in the order of `columns`; empty: not given
    long double mur1, mur2;          // NaN: the row is not calculated
    std::string error;
  };
  const long double n42 = 1.05L, sm2co17 = 1.03L, soft = 1.1L, one = 1, none = NAN;
  const std::vector<Row> rows = {
      {"grade pair",
       {"0", "20mm", "20mm", "0", "20mm", "20mm", "22mm", "N42", "YXG28", "", ""},
       n42,
       sm2co17,
       ""},
      {"user material",
       {"10mm", "30mm", "10mm", "0", "20mm", "5mm", "9mm", "\"Br=1.2T,mur=1.1\"", "", "", "1.3"},
       soft,
       one,
       ""},
      {"bare remanences",
       {"0", "20mm", "20mm", "0", "20mm", "20mm", "22mm", "", "", "1.3", "1.2"},
       one,
       one,
       ""},
      // A disc over a ring where their force changes sign: beyond the correction's reach.
      {"correction fails",
       {"30mm", "40mm", "5mm", "0", "10mm", "5mm", "20.97mm", "N42", "N42", "", ""},
       n42,
       n42,
       "real F12: the recoil correction does not hold here: its first order is more than half "
       "the ideal force"},
      {"check fails",
       {"0", "20mm", "20mm", "30mm", "20mm", "20mm", "22mm", "N42", "N42", "", ""},
       none,
       none,
       "D22 must be greater than D21 = 0.03 m"},
  };
  std::string input;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    input += (i == 0 ? "" : ",") + columns[i];
  }
  for (const Row& row : rows) {
    input += "\n";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      input += (i == 0 ? "" : ",") + row.cells[i];
    }
  }
  input += "\n";
  const Outcome o = RunInProcess({"batch", "-", "--real"}, input);
  ASSERT_EQ(o.status, 0) << o.err;
  const Table real = ParseCsv(o.out);
  const Outcome e = RunInProcess({"batch", "-", "--exact"}, input);
  ASSERT_EQ(e.status, 0) << e.err;
  const Table exact = ParseCsv(e.out);
  ASSERT_EQ(real.rows.size(), rows.size());
  ASSERT_EQ(exact.rows.size(), rows.size());
  // point's names and order, after the exact columns.
  const std::vector<std::string> added(real.header.end() - 4, real.header.end());
  EXPECT_EQ(added, (std::vector<std::string>{"real F12 [N]", "mur1", "mur2", "error"}));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(row.what);
    for (const std::string& column : exact.header) {
      if (column != "error") {
        EXPECT_EQ(real.rows[r].at(column), exact.rows[r].at(column)) << column;
      }
    }
    EXPECT_EQ(real.rows[r].at("error"), row.error);
    if (std::isnan(row.mur1)) {
      EXPECT_EQ(real.rows[r].at("mur1") + real.rows[r].at("mur2"), "");
      continue;  // not calculated: point refuses it
    }
    // The grade's or material's value, read from its text.
    EXPECT_NEAR(Full(real.rows[r].at("mur1")), row.mur1, 1e-18L);
    EXPECT_NEAR(Full(real.rows[r].at("mur2")), row.mur2, 1e-18L);
    std::vector<std::string> args{"point", "--real", "--format", "csv"};
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!row.cells[i].empty()) {
        std::string value = row.cells[i];
        if (value.front() == '"') {
          value = value.substr(1, value.size() - 2);
        }
        args.insert(args.end(), {"--" + columns[i], value});
      }
    }
    const Outcome point = RunInProcess(args);
    const auto single = ParseCsv(point.out).rows.at(0);
    EXPECT_EQ(real.rows[r].at("real F12 [N]"), single.at("real F12 [N]")) << point.err;
    for (const char* column : {"F12 [N]", "mur1", "mur2"}) {
      EXPECT_EQ(real.rows[r].at(column), single.at(column)) << column;
    }
    EXPECT_EQ(real.rows[r].at("real F12 [N]").empty(), !row.error.empty());
  }
  // mu_r 1 on both: the exact force to the bit.
  EXPECT_EQ(real.rows[2].at("real F12 [N]"), real.rows[2].at("exact F12 [N]"));
}

}  // namespace
}  // namespace cli_test
