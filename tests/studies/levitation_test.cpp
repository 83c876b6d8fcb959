// The mass of a magnet from its density and the load a floating magnet carries.
#include <gtest/gtest.h>

#include "core/inputs.h"
#include "core/mass.h"
#include "numeric/unit_number.h"
#include "studies/levitation.h"

namespace {

TEST(Mass, RingsAndCylindersAgainstAHandComputation) {
  // 7500 kg/m^3 x pi (0.03^2 - 0.01^2) / 4 x 0.02 = 0.0942477796076937972 kg (pi (8e-4) / 4 is
  // 6.28318530717958648e-4 m^2, times 0.02 m is 1.25663706143591730e-5 m^3).
  EXPECT_NEAR(core::RingMass(7500, 0.03L, 0.01L, 0.02L), 0.0942477796076937972L, 1e-19L);
  // A solid cylinder 10 mm by 5 mm of ferrite, 4.9 g/cm3: 1.92422550032374836 g.
  EXPECT_NEAR(core::RingMass(4900, 0.01L, 0, 0.005L), 1.92422550032374836e-3L, 1e-20L);
}

TEST(Mass, OnlyAMagnetWithADensityHasAMass) {
  core::InputTexts texts;
  texts[static_cast<std::size_t>(core::Input::kBr2)] = std::string("N42");
  const core::MagnetMasses masses = core::MassesOf(core::ReadConfiguration(texts, "--"));
  EXPECT_FALSE(masses.m1);  // Br1 is a number
  ASSERT_TRUE(masses.m2);
  EXPECT_EQ(*masses.m2, core::RingMass(7500, 0.03L, 0.01L, 0.02L));
}

TEST(Load, MassesAndForcesByTheirUnits) {
  struct Case {
    const char* text;
    long double mass, force;
  };
  for (const Case& c : {Case{"50g", 0.05L, 0}, Case{" 0.2 kg", 0.2L, 0}, Case{"2N", 0, 2},
                        Case{"0.1kN", 0, 100}, Case{"1e3 g", 1, 0}, Case{"-0.5N", 0, -0.5L}}) {
    SCOPED_TRACE(c.text);
    const studies::Load load = studies::ReadLoad(c.text);
    EXPECT_EQ(load.mass, c.mass);
    EXPECT_EQ(load.force, c.force);
  }
  for (const char* bad : {"5", "", "g", "5 mg", "5 lb", "x N", "-5g"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(studies::ReadLoad(bad), numeric::NumberTextError);
  }
}

}  // namespace
