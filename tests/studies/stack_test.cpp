// Stacks of magnets on one axis: the file's reading and its refusals, the forces as sums of exact
// pairs (Newton's third law against the pair computed the other way round, the stiffness
// against a difference of forces) and the stack's field against the pair's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "exact/demagnetisation.h"
#include "exact/exact.h"
#include "numeric/number_text.h"
#include "studies/stack.h"
#include "studies/stack_demagnetisation.h"
#include "studies/stack_file.h"

namespace {

using studies::ReadStackJson;

// The fixed members leave out "z", so a caller has to supply at least that for the magnet to be
// read. The members are appended after a comma and therefore cannot be empty. Passing "h" again is
// how a duplicate key is made.
std::string Magnet(const std::string& members) {
  return "{\"D_out\": \"20mm\", \"h\": \"10mm\", \"Br\": \"N42\", " + members + "}";
}

std::string File(const std::vector<std::string>& magnets) {
  std::string text = "{\"magnets\": [\n";
  for (std::size_t i = 0; i < magnets.size(); ++i) {
    text += magnets[i] + (i + 1 < magnets.size() ? ",\n" : "\n");
  }
  return text + "]}\n";
}

// Changes the first occurrence only. If the text to replace is absent, find gives npos and replace
// throws std::out_of_range, so a case that no longer matches the fixed members fails instead of
// testing an unchanged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// An accepted text gives an empty string, in which no expected message can be found, so acceptance
// fails the case. An exception that is not a StackError passes through and fails the test as well.
std::string Refusal(const std::string& text) {
  try {
    ReadStackJson(text);
    return "";
  } catch (const studies::StackError& error) {
    return error.what();
  }
}

// The cases run from broken JSON through unknown, missing and conflicting keys to values out of
// range, and end with a conflict between two magnets that are each valid alone.
TEST(StackFile, RefusesWithTheLineAndTheKey) {
  const struct {
    std::string text, message;
  } kCases[] = {
      {"{\"magnets\": [\n{\"D_out\": \"20mm\",\n \"h\": 10mm}]}",
       "line 3: in the value of \"h\": a number followed by 'mm}]}'"},
      {"{\"magnets\": [\n{\"D_out\": \"20mm\"\n \"h\": \"1\"}]}",
       "line 3: in the value of \"magnets\": expected ',' or '}' after the value of \"D_out\""},
      {"{\"magnets\": [{\"D_out\": \"2",
       "line 1: in the value of \"D_out\": a text in quotes is not "
       "closed"},
      {"{\"magnets\": [{\"h\": 1,\n \"h\": 2}]}",
       "line 2: \"h\" is given twice in one object (first "
       "on line 1)"},
      {"[]", "line 1: the file holds a list, not an object"},
      {"{\"magnet\": []}", "line 1: unknown key \"magnet\" (did you mean \"magnets\"?)"},
      {"{\"magnets\": []}", "the stack holds no magnet"},
      {"{\"magnets\": [1]}", "line 1: magnet 1 is an object"},
      {File({Magnet("\"z\": \"0\""), Magnet("\"z\": \"1cm\", \"Dout\": 1")}),
       "line 3: magnet 2: unknown key \"Dout\" (did you mean \"D_out\"?)"},
      {Replaced(File({Magnet("\"z\": \"0\"")}), "\"h\": \"10mm\"", "\"h\": \"-1mm\""),
       "line 2: magnet 1, \"h\": h must be greater than 0"},
      {File({Magnet("\"z\": \"0\", \"D_in\": \"20mm\"")}),
       "line 2: magnet 1, \"D_out\": D_out must be greater than D_in = 0.02 m"},
      {File({"{\"D_out\": \"20mm\", \"h\": \"10mm\", \"Br\": \"1T\"}"}),
       "line 2: magnet 1: \"z\" is "
       "missing"},
      {File({Magnet("\"z\": \"0\", \"h\": 1")}), "\"h\" is given twice"},
      {File({Magnet("\"z\": \"1 parsec\"")}), "line 2: magnet 1, \"z\": '1 parsec'"},
      {File({Magnet("\"z\": true")}), "line 2: magnet 1, \"z\": expects a length"},
      {File({Magnet("\"z\": [0]")}),
       "line 2: magnet 1, \"z\": expects a text, a number or true or "
       "false, not a list"},
      {File({Magnet("\"z\": 0, \"material\": \"N35\"")}),
       "line 2: magnet 1, \"Br\": \"Br\" and \"material\" exclude each other"},
      {File({"{\"D_out\": 0.02, \"h\": 0.01, \"Br\": 1.2, \"z\": 0, \"T\": \"80C\"}"}),
       "line 2: magnet 1, \"T\": a temperature needs the magnet's material"},
      {File({Magnet("\"z\": 0, \"T\": \"400C\"")}), "line 2: magnet 1, \"T\": "},
      {File({Magnet("\"z\": 0, \"orient\": \"sideways\"")}),
       "line 2: magnet 1, \"orient\": 'sideways' is neither up nor down"},
      {File({Magnet("\"z\": 0, \"load\": \"5g\"")}),
       "line 2: magnet 1, \"load\": a load is carried by a free magnet only"},
      {File({Magnet("\"z\": 0, \"free\": true, \"load\": \"5\"")}),
       "line 2: magnet 1, \"load\": '5' is not a mass"},
      {Replaced(File({Magnet("\"z\": 0, \"material\": {\"Br\": true}")}), "\"Br\": \"N42\", ", ""),
       "line 2: magnet 1, \"material\", \"Br\": a fact is a text or a number, not true or false"},
      {File({Magnet("\"z\": \"0\""), Magnet("\"z\": \"30mm\""), Magnet("\"z\": \"5mm\"")}),
       "line 4: magnet 1 and magnet 3 overlap: heights 0 .. 0.01 m and 0.005 .. 0.015 m meet"},
  };
  for (const auto& c : kCases) {
    const std::string message = Refusal(c.text);
    // A part of the message is enough. The 400C case uses this to pin just the line, the magnet
    // and the key, leaving the wording after them free.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\ngave: " << message;
  }
}

// The expected values go through ParseFieldNumber and are compared for equality, not nearness: a
// value with a unit has to give the same long double as its plain decimal in SI units. 0.4 in, for
// example, must equal the text 0.01016 to the last bit.
TEST(StackFile, ReadsValuesLikeTheOtherInputs) {
  const studies::Stack stack = ReadStackJson(File({
      "{\"D_in\": 0.005, \"D_out\": \"20mm\", \"h\": \"0.4in\", \"Br\": \"1200mT\", \"z\": -0.01, "
      "\"orient\": \"down\", \"name\": \"base\"}",
      Magnet("\"z\": \"20mm\", \"T\": 80, \"free\": true, \"load\": \"5g\""),
      "{\"D_out\": \"20mm\", \"h\": \"10mm\", \"z\": \"40mm\", \"orient\": -1, "
      "\"material\": {\"Br\": \"1.25T\", \"rho\": 7500}}",
  }));
  ASSERT_EQ(stack.magnets.size(), 3u);
  // A UTF-8 byte order mark in front of the opening brace must not stop the file from being read.
  EXPECT_EQ(ReadStackJson("\xEF\xBB\xBF" + File({Magnet("\"z\": 0")})).magnets.size(), 1u);
  const auto field = [](const char* text) { return numeric::ParseFieldNumber(text, "."); };
  const studies::StackMagnet& base = stack.magnets[0];
  EXPECT_EQ(base.name, "magnet 1 (base)");
  EXPECT_EQ(base.ring.holeDiameter, field("0.005"));  // a JSON number is read like its text
  EXPECT_EQ(base.ring.height, field("0.01016"));
  EXPECT_EQ(base.ring.remanence, field("1.2"));
  EXPECT_EQ(base.z, field("-0.01"));
  EXPECT_EQ(base.ring.orientation, -1);
  // Br is given here as a plain remanence, which brings no density, so there is no mass to
  // calculate.
  EXPECT_FALSE(base.Mass());
  const studies::StackMagnet& warm = stack.magnets[1];
  EXPECT_EQ(warm.T, 80);  // a bare number is in degC
  EXPECT_EQ(warm.ring.remanence, field("1.2064"));
  EXPECT_TRUE(warm.free);
  EXPECT_EQ(warm.load.mass, field("0.005"));
  ASSERT_TRUE(warm.Mass());
  // Density times pi r^2 h, with r = 0.01 m and h = 0.01 m: about 0.0236 kg. The 5 g load is kept
  // apart in load.mass and is not part of Mass().
  EXPECT_NEAR(*warm.Mass(), 7500 * std::acos(-1.0L) * 0.0001L * 0.01L, 1e-15L);
  EXPECT_EQ(stack.magnets[2].ring.remanence, field("1.25"));
  EXPECT_EQ(stack.magnets[2].line, 4);
  ASSERT_FALSE(stack.notes.empty());
  // The first note is about magnet 2 because magnet 1 states its remanence directly and has
  // nothing derived to report.
  EXPECT_EQ(stack.notes[0], "magnet 2 Br N42 at 80 C: remanence 1.2064 T");
}

// Builds a magnet without the reader, so none of the reader's checks apply. Lengths are in metres,
// hole and outer are diameters, and z is the height of the bottom face.
studies::StackMagnet Ring(long double hole, long double outer, long double h, long double Br,
                          long double orientation, long double z) {
  studies::StackMagnet m;
  m.ring = {hole, outer, h, Br, orientation};
  m.z = z;
  return m;
}

// Three unequal rings, one of them inside another's hole, listed out of height order.
studies::Stack ThreeRings() {
  // In list order the rings fill the heights 13 to 23 mm, 0 to 8 mm and 9 to 29 mm. The third
  // passes through the first one's hole with 9 mm in 10 mm, so their heights overlap while the
  // bodies stay 0.5 mm apart.
  studies::Stack stack;
  stack.magnets = {Ring(0.01L, 0.03L, 0.01L, 1.2L, 1, 0.013L), Ring(0, 0.02L, 0.008L, 1.3L, -1, 0),
                   Ring(0, 0.009L, 0.02L, 0.9L, 1, 0.009L)};
  return stack;
}

TEST(StackForces, NewtonsThirdLawAgainstEachPairTheOtherWayRound) {
  const studies::Stack stack = ThreeRings();
  // The nested pair shares heights but not space, so it must not count as an overlap. The force
  // comparisons below also need bodies that do not intersect.
  ASSERT_FALSE(studies::FindOverlap(stack));
  const studies::StackForces forces = studies::ForcesOf(stack);
  long double sum = 0, size = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    sum += forces.force[i];
    size += std::fabs(forces.force[i]);
    long double pairs = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      if (j == i) {
        continue;
      }
      // The force on i with i as the model's magnet 2 whichever lies lower: s is then below
      // -(h1 + h2) for a magnet 1 above, a frame the stack itself never uses.
      const studies::StackMagnet& a = stack.magnets[j];
      const studies::StackMagnet& b = stack.magnets[i];
      // The pair carries one orientation, on magnet 1, so the product of both is stored there.
      // Turning both magnets over leaves the force between them unchanged, which is why up over
      // down and down over up may share the value -1.
      model::MagnetSystem m{.D11 = a.ring.holeDiameter,
                            .D12 = a.ring.outerDiameter,
                            .h1 = a.ring.height,
                            .Br1 = a.ring.remanence,
                            .Orient1 = a.ring.orientation * b.ring.orientation,
                            .D21 = b.ring.holeDiameter,
                            .D22 = b.ring.outerDiameter,
                            .h2 = b.ring.height,
                            .Br2 = b.ring.remanence};
      // The gap runs from a's top to b's bottom and is negative when b is lower. For i = 1 and j =
      // 0 it is 0 - 0.023 = -0.023 m, below -(0.01 + 0.008) = -0.018 m.
      core::calculation::StoreDistance(m, core::calculation::DistanceMode::kGap, b.z - a.Top());
      pairs += exact::ExactF12(m);
    }
    EXPECT_NEAR(forces.force[i], pairs, 1e-12L * std::fabs(pairs)) << i;
  }
  // The forces inside a stack cancel, so the sum has no size of its own to measure an error by.
  // The bound is taken from the sum of the magnitudes instead.
  EXPECT_LT(std::fabs(sum), 1e-15L * size);
  for (std::size_t i = 0; i < 3; ++i) {
    long double row = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      row += forces.matrix[i * 3 + j];
      EXPECT_EQ(forces.matrix[i * 3 + j], forces.matrix[j * 3 + i]);
    }
    EXPECT_EQ(forces.matrix[i * 3 + i], forces.stiffness[i]);
    // Shifting the whole stack changes no force, so the entries of a row add up to 0 and the
    // diagonal balances the others. As the matrix is symmetric bit for bit, the same holds for its
    // columns.
    EXPECT_LT(std::fabs(row), 1e-15L * forces.stiffness[i] * 4);
  }
}

// Stiffness is minus the slope of the force, positive where a displacement is opposed. The slope
// comes from a central difference, whose error falls with the square of the step.
TEST(StackForces, StiffnessIsTheSlopeOfTheForceAsOneMagnetMoves) {
  const studies::Stack stack = ThreeRings();
  const studies::StackForces forces = studies::ForcesOf(stack);
  // A step of 0.1 micrometre is far below the 1 mm between the nearest faces, so the moved stacks
  // still do not overlap. A much smaller step would lose digits in the difference of two nearly
  // equal forces.
  const long double h = 1e-7L;
  for (std::size_t i = 0; i < 3; ++i) {
    studies::Stack up = stack, down = stack;
    up.magnets[i].z += h;
    down.magnets[i].z -= h;
    const long double slope =
        -(studies::ForcesOf(up).force[i] - studies::ForcesOf(down).force[i]) / (2 * h);
    EXPECT_NEAR(forces.stiffness[i], slope, 1e-7L * std::fabs(slope)) << i;
    // Moving magnet i changes the force on each other magnet j by -K(j, i) dz.
    for (std::size_t j = 0; j < 3; ++j) {
      if (j != i) {
        const long double cross =
            -(studies::ForcesOf(up).force[j] - studies::ForcesOf(down).force[j]) / (2 * h);
        // The row is the magnet that feels the force and the column the magnet that moves.
        EXPECT_NEAR(forces.matrix[j * 3 + i], cross, 1e-7L * std::fabs(cross)) << i << j;
      }
    }
  }
}

TEST(StackField, IsThePairsExactFieldForTwoMagnets) {
  studies::Stack stack;
  stack.magnets = {Ring(0.01L, 0.03L, 0.02L, 0.9L, -1, -0.005L),
                   Ring(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.02L)};
  const model::MagnetSystem m = studies::PairSystem(stack.magnets[0], stack.magnets[1]);
  // The lower ring's top is at 0.015 m and the gap is 0.005 m, so the model's origin lies mid-gap
  // at 0.0175 m. Stack heights are shifted by this before the pair's field is asked for.
  const long double origin = stack.magnets[0].Top() + m.s / 2;  // the model's frame
  for (const auto& [x, z] :
       {std::pair{0.0L, 0.0L}, {0.012L, 0.017L}, {0.02L, -0.03L}, {0.005L, 0.05L}, {3.0L, 1.0L}}) {
    const studies::StackInduction B = studies::StackFieldAt(stack, x, z);
    const long double Bx = exact::ExactB12x(m, x, z - origin);
    const long double Bz = exact::ExactB12z(m, x, z - origin);
    // The tolerance follows the length of the whole field vector, not the component. On the axis
    // the radial part vanishes by symmetry, and a tolerance relative to it would be zero.
    EXPECT_NEAR(B.radial, Bx, 1e-14L * std::hypot(Bx, Bz)) << x << " " << z;
    EXPECT_NEAR(B.axial, Bz, 1e-14L * std::hypot(Bx, Bz)) << x << " " << z;
  }
  // Equal rings touching with the same orientation: their sheets' currents cancel where the rims
  // meet, and the radial field there is finite; turned over, the rims add up to an infinity.
  studies::Stack touching;
  touching.magnets = {Ring(0, 0.02L, 0.01L, 1, 1, 0), Ring(0, 0.02L, 0.01L, 1, 1, 0.01L)};
  // The point is exactly on the shared rim: half of the 20 mm diameter, at the height where the
  // lower disc ends and the upper begins. The infinity expected below needs that exact
  // coincidence.
  EXPECT_TRUE(std::isfinite(studies::StackFieldAt(touching, 0.01L, 0.01L).radial));
  touching.magnets[1].ring.orientation = -1;
  EXPECT_TRUE(std::isinf(studies::StackFieldAt(touching, 0.01L, 0.01L).radial));
}

}  // namespace

namespace {

// The README's repelling N42 rings at 80 C, 0.5 mm apart: 12.6 % of each past Hcj.
studies::Stack RepellingRings(bool withThird) {
  // The bodies lie at -20.5 to -0.5 mm and 0 to 20 mm, and the optional third at 20.5 to 40.5 mm.
  // Orientations alternate, so like poles face across both gaps, and the ring at index 1 is the
  // same in either stack.
  std::string magnets =
      "{\"D_in\": \"10mm\", \"D_out\": \"30mm\", \"h\": \"20mm\", \"Br\": \"N42\", \"z\": "
      "\"-20.5mm\", \"orient\": \"down\", \"T\": \"80C\"}, {\"D_in\": \"10mm\", \"D_out\": "
      "\"30mm\", \"h\": \"20mm\", \"Br\": \"N42\", \"z\": \"0\", \"T\": \"80C\"}";
  if (withThird) {
    magnets +=
        ", {\"D_in\": \"10mm\", \"D_out\": \"30mm\", \"h\": \"20mm\", \"Br\": \"N42\", "
        "\"z\": \"20.5mm\", \"orient\": \"down\", \"T\": \"80C\"}";
  }
  return studies::ReadStackJson("{\"magnets\": [" + magnets + "]}");
}

TEST(StackDemagnetisation, IsThePairsCheckForTwoMagnetsAndSumsEveryField) {
  const studies::Stack pair = RepellingRings(false);
  const std::vector<studies::MagnetDemagnetisation> stack =
      studies::CheckStackDemagnetisation(pair);
  const model::MagnetSystem m = studies::PairSystem(pair.magnets[0], pair.magnets[1]);
  // The pair is checked with the coercivities the stack derived from grade and temperature, so a
  // difference in the results can only come from the field or the search.
  const exact::PairDemagnetisation alone =
      exact::CheckPairDemagnetisation(m, *stack[0].Hcj, *stack[1].Hcj);
  ASSERT_EQ(stack.size(), 2u);
  const long double origin = pair.magnets[0].Top() + m.s / 2;
  for (const auto& [d, e] : {std::pair{stack[0], alone.magnet1}, {stack[1], alone.magnet2}}) {
    ASSERT_TRUE(d.check);
    EXPECT_NEAR(d.check->worstH, e.worstH, 1e-9L * e.worstH);
    EXPECT_NEAR(d.check->sharePastHcj, e.sharePastHcj, 1e-4L);
    // The stack reports heights in its own coordinates and the pair in the model's frame, hence
    // the shift by the origin.
    EXPECT_NEAR(d.check->worstZ - origin, e.worstZ, 1e-7L);
    EXPECT_EQ(d.check->permeance, e.permeance);
  }
  EXPECT_NEAR(*stack[0].Hcj, 611.2e3L, 0.1e3L);
  // A third ring repelling the middle one from above: the middle ring's worst field is the sum
  // of all three rings' fields there, and larger than with one neighbour.
  const studies::Stack three = RepellingRings(true);
  const std::vector<studies::MagnetDemagnetisation> sandwich =
      studies::CheckStackDemagnetisation(three);
  const exact::Demagnetisation& middle = *sandwich[1].check;
  EXPECT_GT(middle.worstH, stack[1].check->worstH);
  EXPECT_GT(middle.sharePastHcj, stack[1].check->sharePastHcj);
  const long double mu0 = 4e-7L * std::acos(-1.0L);
  const long double Bz = studies::StackFieldAt(three, middle.worstX, middle.worstZ).axial;
  // With B = mu0 H + Br inside the magnet, the field opposing its magnetisation is (Br - Bz) /
  // mu0. Bz enters with a plus sign along the magnetisation because the middle ring points up; for
  // a ring turned down its sign would have to be reversed.
  EXPECT_NEAR(middle.worstH, (three.magnets[1].ring.remanence - Bz) / mu0, 1e-12L * middle.worstH);
}

}  // namespace
