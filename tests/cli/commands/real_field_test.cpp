// point --real: the real magnets' field beside the exact ideal one, in text, CSV and JSON, and
// the demagnetisation check of the real magnets (--demag --real).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/output/full_number.h"
#include "exact/exact.h"
#include "exact/real_demagnetisation.h"
#include "exact/real_field.h"
#include "model/model.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// Compares the tool's output for --real with the library's own results, computed here from the
// same magnets. Cylinders and CylindersSystem supply the pair once as options and once as a model,
// and RunInProcess runs the command. Field values read from CSV must be equal bit for bit, while
// JSON and text are searched for the expected pieces. The demagnetisation test cuts magnet 2's
// part out of the JSON, reads it with NumberMember, and compares the real magnets with both the
// library and an ideal run.
TEST(RealField, PointWritesTheRealFieldBesideTheExactOne) {
  // Inside magnet 1, N42 (mu_r 1.05) under a user material of mur 1.1.
  const std::vector<std::string> magnets = {
      "--Br1", "N42", "--material2", "Br=1.2T,mur=1.1", "--real", "--x", "4mm", "--z", "-5mm"};
  const exact::RealField real =
      exact::RealB12(CylindersSystem(1.3L, 1.2L), 1.05L, 1.1L, 0.004L, -0.005L);
  std::vector<std::string> csv = magnets;
  // --units mm turns the field columns to mT, hence the factor 1000 on the library's tesla values.
  csv.insert(csv.end(), {"--format", "csv", "--units", "mm"});
  const Outcome o = RunInProcess(Cylinders(csv));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto row = ParseCsv(o.out).rows.at(0);
  EXPECT_EQ(Full(row.at("real B12x [mT]")), 1000 * real.Bx);
  EXPECT_EQ(Full(row.at("real B12z [mT]")), 1000 * real.Bz);
  // The root is taken in tesla and scaled afterwards; the other order could round differently.
  EXPECT_EQ(Full(row.at("real B12 [mT]")), 1000 * std::hypot(real.Bx, real.Bz));
  EXPECT_EQ(Full(row.at("real Fi12 [deg]")), exact::ExactFi12(real.Bx, real.Bz));
  EXPECT_NE(row.at("real F12 [N]"), "");  // the force's column stays where it was

  std::vector<std::string> json = magnets;
  json.insert(json.end(), {"--format", "json"});
  const Outcome j = RunInProcess(Cylinders(json));
  ASSERT_EQ(j.status, 0) << j.err;
  // FullNumber gives the text form the output uses; a stream at its default precision would print
  // fewer digits.
  const std::string b12z = "\"real\": " + cli::FullNumber(real.Bz);
  EXPECT_NE(j.out.find(b12z), std::string::npos) << j.out;
  // A minus sign means the real value lies below the exact ideal one.
  EXPECT_NE(j.out.find("\"real_relative_to_exact\": -"), std::string::npos) << j.out;

  const Outcome t = RunInProcess(Cylinders(magnets));
  ASSERT_EQ(t.status, 0) << t.err;
  for (const char* name : {"real B12x = ", "real B12z = ", "real B12 = ", "real Fi12 = "}) {
    EXPECT_NE(t.out.find(name), std::string::npos) << name << t.out;
  }
  EXPECT_NE(t.out.find("% from the exact ideal field"), std::string::npos) << t.out;
  EXPECT_LT(t.out.find("real Fi12 = "), t.out.find("real F12 = ")) << t.out;
}

TEST(RealField, IdealMagnetsAndRimsKeepTheExactField) {
  // Bare remanences are ideal magnets: the exact field's cells, bit for bit; on a rim the radial
  // field is infinite, as the exact one is.
  const Outcome o =
      RunInProcess(Cylinders({"--real", "--format", "csv", "--x", "4mm", "--z", "-5mm"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto row = ParseCsv(o.out).rows.at(0);
  for (const char* name : {"B12x [T]", "B12z [T]", "B12 [T]", "Fi12 [deg]"}) {
    EXPECT_EQ(row.at(std::string("real ") + name), row.at(std::string("exact ") + name)) << name;
  }
  // x = 10 mm is the radius of the 20 mm cylinders, so the point can lie on a rim.
  const Outcome rim = RunInProcess(
      Cylinders({"--Br1", "N42", "--Br2", "N42", "--real", "--x", "10mm", "--z", "1mm"}));
  ASSERT_EQ(rim.status, 0) << rim.err;
  EXPECT_NE(rim.out.find("real B12x = -inf T (infinite on a magnet's rim)"), std::string::npos)
      << rim.out;
}

// The number after `"key": ` in a JSON text.
long double NumberMember(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key;
  // Skips the name, its two quotes, the colon and the space.
  at += key.size() + 4;
  // Stops at a comma or a brace, so the last member of an object can be read too.
  return Full(json.substr(at, json.find_first_of(",}", at) - at));
}

TEST(RealField, DemagnetisationCheckTakesTheRealMagnetsField) {
  // Repelling, 0.5 mm apart, each magnet a material with Hcj and mu_r 1.05.
  const std::vector<std::string> args = {"point",
                                         "--D11",
                                         "0",
                                         "--D12",
                                         "20mm",
                                         "--h1",
                                         "20mm",
                                         "--D21",
                                         "0",
                                         "--D22",
                                         "20mm",
                                         "--h2",
                                         "20mm",
                                         "--s",
                                         "0.5mm",
                                         "--orient1",
                                         "down",
                                         "--material",
                                         "Br=1.3T,mur=1.05,Hcj=900kA/m",
                                         "--demag",
                                         "--format",
                                         "json"};
  std::vector<std::string> real = args, ideal = args;
  real.push_back("--real");
  ideal.push_back("--exact");
  const Outcome r = RunInProcess(real), e = RunInProcess(ideal);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(e.status, 0) << e.err;
  model::MagnetSystem m = CylindersSystem(1.3L, 1.3L);
  m.s = 0.0005L;
  m.Orient1 = -1;
  // 0.0005 + 0.01 + 0.01 = 0.0205 m: s was changed, so dZ has to be set again to keep the two in
  // step.
  m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
  // 9e5 A/m is the 900 kA/m of the command line, and both magnets have its mur of 1.05.
  const exact::Demagnetisation check =
      exact::CheckRealDemagnetisation(m, exact::WhichMagnet::kMagnet2, 9e5L, 1.05L, 1.05L);
  // NumberMember takes the first match, so the text before magnet2 is cut off to keep its numbers
  // from being read.
  const std::string magnet2 = r.out.substr(r.out.find("\"magnet2\""));
  EXPECT_EQ(NumberMember(magnet2, "worst_H"), check.worstH);
  EXPECT_EQ(NumberMember(magnet2, "share_past_Hcj"), check.sharePastHcj);
  EXPECT_EQ(NumberMember(magnet2, "permeance_coefficient"), check.permeance);
  const std::string ideal2 = e.out.substr(e.out.find("\"magnet2\""));
  // The two runs differ only in --real against --exact, and the real magnets must give the lower
  // worst_H.
  EXPECT_LT(NumberMember(magnet2, "worst_H"), NumberMember(ideal2, "worst_H"));
}

}  // namespace
}  // namespace cli_test
