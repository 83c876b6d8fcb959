// The Calculate command evaluates each field once and derives the magnitude and the angle from
// the two components. It must write exactly what the model's four field operations give, bit
// for bit, and meet every floating-point fault at the same step, with the same results written
// before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/result_values.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "tests/support/magnet_systems.h"

namespace {

using core::calculation::Result;

// What a calculation wrote, in order, and the fault that ended it.
struct Record {
  struct Written {
    Result which;
    unsigned char bits[10];  // the value's 80 bits: equal bits, not merely equal values
    std::string text;
    bool operator==(const Written&) const = default;
  };
  std::vector<Written> written;
  std::optional<numeric::ArithmeticFault::Kind> fault;

  void Write(Result which, long double value, const std::string& text) {
    Written w{which, {}, text};
    std::memcpy(w.bits, &value, sizeof w.bits);
    written.push_back(w);
  }
  bool operator==(const Record&) const = default;
};

// The force does not depend on the field point: a constant keeps the test about the field.
long double NoForce(const model::MagnetSystem&) {
  return 1;
}

Record Calculate(const model::MagnetSystem& m) {
  Record record;
  try {
    core::calculation::ComputeResults(
        m,
        [&](Result which, long double value, const std::string& text) {
          record.Write(which, value, text);
        },
        ".", NoForce);
  } catch (const numeric::ArithmeticFault& fault) {
    record.fault = fault.kind();
  }
  return record;
}

// The same results as the model's operations give them, each one a step of its own: B12x, B12,
// B12z and Fi12 each evaluate the fields afresh. The zero rules are those of the window.
Record Reference(const model::MagnetSystem& m) {
  Record record;
  const long double x = m.x0, z = m.z0;
  const auto component = [&](Result which, long double value, long double magnitude) {
    const bool negligible =
        numeric::CalculationStep([&] { return std::fabs(value / magnitude) <= 1e-5L; });
    record.Write(which, value, negligible ? "0" : numeric::ResultNumberFormat(value, "."));
  };
  try {
    const long double bx = numeric::CalculationStep([&] { return model::B12x(m, x, z); });
    const long double b = numeric::CalculationStep([&] { return model::B12(m, x, z); });
    component(Result::kB12x, bx, b);
    const long double bz = numeric::CalculationStep([&] { return model::B12z(m, x, z); });
    component(Result::kB12z, bz, b);
    record.Write(Result::kB12, b, numeric::ResultNumberFormat(b, "."));
    const long double fi = numeric::CalculationStep([&] { return model::Fi12(m, x, z); });
    record.Write(Result::kFi12, fi,
                 std::fabs(fi) <= 0.001L ? "0" : numeric::ResultNumberFormat(fi, "."));
    record.Write(Result::kF12, 1, "1");
  } catch (const numeric::ArithmeticFault& fault) {
    record.fault = fault.kind();
  }
  return record;
}

// The values computed apart from their texts give the same bits and texts for every result the
// window writes; where the window meets a fault, the values lose a result to it, or the field is 0
// (the window's zero rule divides 0 by 0, while for the values a field of 0 is a result).
void ExpectSameValues(const model::MagnetSystem& m, const Record& window) {
  const core::ResultValues values = core::ComputeResultValues(m, true, NoForce);
  for (const Record::Written& w : window.written) {
    const long double v = values[w.which];
    EXPECT_EQ(std::memcmp(w.bits, &v, sizeof w.bits), 0) << static_cast<int>(w.which);
    EXPECT_FALSE(values.Lost(w.which));
    EXPECT_EQ(core::ResultText(values, w.which, "."), w.text);
  }
  if (window.fault) {
    const bool lost = std::any_of(values.fault.begin(), values.fault.end(),
                                  [](const auto& f) { return f.has_value(); });
    EXPECT_TRUE(lost || values.NoDirection());
  }
  if (values.NoDirection()) {
    EXPECT_EQ(values[Result::kB12], 0);
    EXPECT_TRUE(std::isnan(values[Result::kFi12]));
    EXPECT_FALSE(values.Lost(Result::kFi12));
  }
}

std::string Describe(const model::MagnetSystem& m) {
  std::ostringstream text;
  text.precision(21);
  text << "D11 " << m.D11 << " D12 " << m.D12 << " h1 " << m.h1 << " Br1 " << m.Br1 << " Orient1 "
       << m.Orient1 << " D21 " << m.D21 << " D22 " << m.D22 << " h2 " << m.h2 << " Br2 " << m.Br2
       << " s " << m.s << " x " << m.x0 << " z " << m.z0;
  return text.str();
}

class CalculationResults : public ::testing::Test {
 protected:
  void SetUp() override { numeric::InitFloatingPointEnvironment(); }
};

TEST_F(CalculationResults, KnownSystemsGiveTheModelsBits) {
  const struct {
    const char* name;
    model::MagnetSystem m;
    long double x, z;
  } cases[] = {
      {"contact plane centre: B12x exactly 0", test_systems::TouchingRings(), 0, 0},
      {"off the axis", test_systems::TouchingRings(), 0.01L, 0.005L},
      {"on the axis above magnet 2", test_systems::TouchingRings(), 0, 0.03L},
      {"outer rim of magnet 2's bottom face", test_systems::TouchingRings(0.004L), 0.015L, 0.002L},
      {"inner rim of magnet 1's top face", test_systems::TouchingRings(0.004L), 0.005L, -0.002L},
      {"centred in the hole", test_systems::CentredInHole(), 0.012L, 0},
  };
  for (const auto& c : cases) {
    model::MagnetSystem m = c.m;
    m.x0 = c.x;
    m.z0 = c.z;
    const Record record = Calculate(m);
    EXPECT_EQ(record, Reference(m)) << c.name;
    ExpectSameValues(m, record);
    ASSERT_EQ(record.written.size(), 5u) << c.name;
    // The derived values are the model's own, bit for bit.
    const long double b = model::B12(m, c.x, c.z), fi = model::Fi12(m, c.x, c.z);
    EXPECT_EQ(std::memcmp(record.written[2].bits, &b, 10), 0) << c.name;
    EXPECT_EQ(std::memcmp(record.written[3].bits, &fi, 10), 0) << c.name;
  }
}

// No field at all: the helpers give B12 = 0 and Fi12 = 360 as the model does.
TEST_F(CalculationResults, NoFieldGivesZeroAnd360) {
  model::MagnetSystem m = test_systems::TouchingRings();
  m.Br1 = m.Br2 = 0;
  EXPECT_EQ(model::InductionMagnitude(0, 0), model::B12(m, 0.01L, 0));
  EXPECT_EQ(model::InductionAngle(0, 0), model::Fi12(m, 0.01L, 0));
  EXPECT_EQ(model::B12(m, 0.01L, 0), 0.0L);
  EXPECT_EQ(model::Fi12(m, 0.01L, 0), 360.0L);
}

// Each fault ends the calculation at the step where the model's operations met it, with the
// same results written before it.
TEST_F(CalculationResults, FaultsStayAtTheirStep) {
  const struct {
    const char* name;
    long double Br, D11;
    numeric::ArithmeticFault::Kind fault;
  } cases[] = {
      {"no remanence: 0/0 in the first ratio test", 0, 0.01L,
       numeric::ArithmeticFault::Kind::InvalidOperation},
      {"fields beyond the range", 1e4000L, 0.01L, numeric::ArithmeticFault::Kind::Overflow},
      {"finite fields whose squares overflow in the magnitude", 1e2470L, 0.01L,
       numeric::ArithmeticFault::Kind::Overflow},
      {"a hole too small to divide by", 0.9L, 1e-2480L,
       numeric::ArithmeticFault::Kind::DivisionByZero},
  };
  for (const auto& c : cases) {
    model::MagnetSystem m = test_systems::TouchingRings();
    m.Br1 = m.Br2 = c.Br;
    m.D11 = c.D11;
    const Record record = Calculate(m);  // at the centre of the contact plane
    EXPECT_EQ(record, Reference(m)) << c.name;
    ExpectSameValues(m, record);
    EXPECT_EQ(record.fault, c.fault) << c.name;
    EXPECT_TRUE(record.written.empty()) << c.name;
  }
}

// Random rings, cylinders and orientations, magnets apart or one in the other's hole, one or
// both remanences sometimes 0; points on the axis, on the rims, on the faces and anywhere around.
TEST_F(CalculationResults, RandomSystemsAndPointsGiveTheModelsBits) {
  std::mt19937_64 random(20261215);
  const auto uniform = [&](long double low, long double high) {
    return std::uniform_real_distribution<long double>(low, high)(random);
  };
  const auto oneIn = [&](int n) { return random() % n == 0; };
  int faults = 0, cases = 0;
  for (int system = 0; system < 150; ++system) {
    model::MagnetSystem m;
    m.D11 = oneIn(4) ? 0 : uniform(0.001L, 0.04L);
    m.D12 = m.D11 + uniform(0.002L, 0.04L);
    m.h1 = uniform(0.001L, 0.04L);
    m.Br1 = oneIn(8) ? 0 : uniform(0.2L, 1.4L);
    m.Orient1 = oneIn(2) ? 1 : -1;
    m.D21 = oneIn(4) ? 0 : uniform(0.001L, 0.04L);
    m.D22 = m.D21 + uniform(0.002L, 0.04L);
    m.h2 = uniform(0.001L, 0.04L);
    m.Br2 = oneIn(8) ? 0 : uniform(0.2L, 1.4L);
    switch (random() % 3) {
      case 0:  // magnet 1 below
        m.s = oneIn(3) ? 0 : uniform(0, 0.03L);
        break;
      case 1:  // magnet 1 above
        m.s = -(m.h1 + m.h2) - uniform(0, 0.03L);
        break;
      default:  // magnet 2 inside the hole of magnet 1
        m.D11 = m.D22 + uniform(0, 0.01L);
        m.D12 = m.D11 + uniform(0.002L, 0.04L);
        m.s = -uniform(0, m.h1 + m.h2);
        break;
    }
    m.dZ = (m.h1 / 2 + m.s) + m.h2 / 2;

    const long double radii[] = {0, m.D11 / 2, m.D12 / 2, m.D21 / 2, m.D22 / 2, uniform(0, 0.06L)};
    const long double heights[] = {0,       -m.s / 2,       -(m.s / 2 + m.h1),
                                   m.s / 2, m.s / 2 + m.h2, uniform(-0.06L, 0.06L)};
    for (const long double x : radii) {
      for (const long double z : heights) {
        m.x0 = x;
        m.z0 = z;
        const Record record = Calculate(m);
        ASSERT_EQ(record, Reference(m)) << Describe(m);
        ExpectSameValues(m, record);
        faults += record.fault.has_value();
        ++cases;
      }
    }
  }
  // Both remanences 0 end in a fault; most of the set calculates to its end.
  EXPECT_GT(faults, 0);
  EXPECT_GT(cases - faults, cases * 9 / 10);
}

}  // namespace
