// The balance of a stack's free magnets: one free magnet floats where solve --float --exact
// floats it; a column of rings on a rod balances every ring's weight at once, with the
// eigenvalues and frequencies of its stiffness matrix against the 2 x 2 closed forms; and the
// refusals say which magnet cannot float and why.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/inputs.h"
#include "core/mass.h"
#include "studies/levitation.h"
#include "studies/stack_balance.h"
#include "studies/stack_file.h"

namespace {

using studies::BalanceStack;
using studies::ReadStackJson;

TEST(StackBalance, OneFreeMagnetFloatsWhereTheFloatingHeightDoes) {
  // The README's levitated disc: 10 x 5 mm N42 carrying 5 g over a 20 x 10 mm N42 disc turned
  // north pole down.
  const studies::Stack stack = ReadStackJson(
      R"({"magnets": [{"D_out": "20mm", "h": "10mm", "Br": "N42", "z": "0", "orient": "down"},
          {"D_out": "10mm", "h": "5mm", "Br": "N42", "z": "50mm", "free": true, "load": "5g"}]})");
  const studies::StackBalance b = BalanceStack(stack, 0.01L, 0.11L);

  core::InputTexts texts;
  const auto set = [&](core::Input input, const char* text) {
    texts[static_cast<std::size_t>(input)] = std::string(text);
  };
  set(core::Input::kD11, "0");
  set(core::Input::kD12, "20mm");
  set(core::Input::kH1, "10mm");
  set(core::Input::kBr1, "N42");
  set(core::Input::kOrient1, "down");
  set(core::Input::kD21, "0");
  set(core::Input::kD22, "10mm");
  set(core::Input::kH2, "5mm");
  set(core::Input::kBr2, "N42");
  const core::Configuration c = core::ReadConfiguration(texts, "--");
  studies::BalanceSearch search;
  search.from = 0;
  search.to = 0.1L;
  search.load = studies::ReadLoad("5g");
  const studies::Balances pair =
      studies::FloatingBalances(c, *core::MassesOf(c).m2, search, studies::Physics::kExact);
  ASSERT_EQ(pair.balances.size(), 1u);
  const long double s = b.stack.magnets[1].z - b.stack.magnets[0].Top();
  EXPECT_NEAR(s, pair.balances[0].value, 1e-15L * pair.balances[0].value);
  EXPECT_EQ(b.weight[1], pair.weight);
  ASSERT_TRUE(b.stable);
  ASSERT_EQ(b.frequencies.size(), 1u);
  EXPECT_NEAR(b.frequencies[0], *pair.balances[0].frequency, 1e-12L);
  EXPECT_EQ(b.free, (std::vector<std::size_t>{1}));
}

TEST(StackBalance, AColumnOfRingsOnARodCarriesEachRingsWeight) {
  const studies::Stack stack = ReadStackJson(R"({"magnets": [
      {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "0"},
      {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "30mm", "free": true},
      {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "10mm", "orient": "down",
       "free": true}]})");
  // Listed out of order, like poles facing: the rod keeps the order of the file's heights, so
  // the third magnet stays the lower free one.
  const studies::StackBalance b = BalanceStack(stack, 0, 0.2L);
  const auto& m = b.stack.magnets;
  EXPECT_LT(m[0].Top(), m[2].z);
  EXPECT_LT(m[2].Top(), m[1].z);
  for (std::size_t i : b.free) {
    EXPECT_NEAR(b.forces.force[i], b.weight[i], 1e-15L * b.weight[i]) << i;
  }
  // The base carries the column: the forces of the stack add up to 0.
  EXPECT_NEAR(b.forces.force[0], -(b.weight[1] + b.weight[2]), 1e-15L);
  // The free block of K and its eigenvalues, equal masses: lambda = (a + d)/2 +- sqrt(...).
  const std::size_t n = 3;
  const long double K11 = b.forces.matrix[1 * n + 1], K12 = b.forces.matrix[1 * n + 2],
                    K22 = b.forces.matrix[2 * n + 2];
  const long double mean = (K11 + K22) / 2;
  const long double spread = std::sqrt((K11 - K22) * (K11 - K22) / 4 + K12 * K12);
  ASSERT_EQ(b.eigenvalues.size(), 2u);
  EXPECT_NEAR(b.eigenvalues[0], mean - spread, 1e-15L * mean);
  EXPECT_NEAR(b.eigenvalues[1], mean + spread, 1e-15L * mean);
  ASSERT_TRUE(b.stable);
  ASSERT_EQ(b.frequencies.size(), 2u);
  const long double mass = *m[1].Mass();
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(b.frequencies[k],
                std::sqrt(b.eigenvalues[k] / mass) / (2 * std::numbers::pi_v<long double>),
                1e-14L * b.frequencies[k]);
  }
}

std::string Refusal(const std::string& json, long double from, long double to) {
  try {
    BalanceStack(ReadStackJson(json), from, to);
    return "";
  } catch (const studies::BalanceError& error) {
    return error.what();
  }
}

TEST(StackBalance, RefusesWhereNoMagnetCanFloat) {
  const std::string base = R"({"D_out": "20mm", "h": "10mm", "Br": "N42", "z": "0"})";
  const auto file = [&](const std::string& second) {
    return "{\"magnets\": [" + base + ", " + second + "]}";
  };
  const struct {
    std::string json;
    long double from, to;
    std::string message;
  } kCases[] = {
      // Unlike poles facing pull the free disc down everywhere.
      {file(R"({"D_out": "10mm", "h": "5mm", "Br": "N42", "z": "20mm", "free": true})"), 0, 0.1L,
       "magnet 2 cannot float with its bottom face between 0.01 and 0.1 m: the others' force on "
       "it ranges from -"},
      {file(R"({"D_out": "10mm", "h": "5mm", "Br": "N42", "z": "20mm", "free": true,
                "orient": "down", "load": "100kg"})"),
       0, 0.1L, "against its weight and load of 980.6"},
      {file(R"({"D_out": "10mm", "h": "5mm", "Br": 1.3, "z": "20mm", "free": true})"), 0, 0.1L,
       "magnet 2 is free, but its weight is unknown: give a grade for its Br or a material with "
       "rho"},
      {file(R"({"D_out": "10mm", "h": "5mm", "Br": "N42", "z": "20mm", "free": true})"), 0.03L,
       0.1L, "magnet 2 starts at z = 0.02 m, outside the range 0.03 .. 0.1 m"},
      {file(R"({"D_out": "10mm", "h": "5mm", "Br": "N42", "z": "20mm"})"), 0, 0.1L,
       "no magnet of the stack is free"},
  };
  for (const auto& c : kCases) {
    const std::string message = Refusal(c.json, c.from, c.to);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
