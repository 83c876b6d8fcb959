// The floating-point environment: calculation steps report their faults, number texts leave
// the environment as they found it.
#include "numeric/fp_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "model/model.h"
#include "numeric/number_text.h"

namespace {

using Limits = std::numeric_limits<long double>;
using Kind = numeric::ArithmeticFault::Kind;

std::uint16_t X87StatusWord() {
  std::uint16_t status;
  __asm__ __volatile__("fnstsw %0" : "=m"(status));
  return status;
}

void LoadX87ControlWord(std::uint16_t controlWord) {
  __asm__ __volatile__("fldcw %0" : : "m"(controlWord));
}

void LoadMxcsr(std::uint32_t mxcsr) {
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

// Everything of the environment a caller could notice: control settings and condition flags.
struct Environment {
  std::uint16_t controlWord;
  std::uint16_t flags;  // x87 status word, condition flag bits only
  std::uint32_t mxcsr;
  bool operator==(const Environment&) const = default;
};

Environment CurrentEnvironment() {
  return {numeric::X87ControlWord(), static_cast<std::uint16_t>(X87StatusWord() & 0x7F),
          numeric::SseControlStatus()};
}

// A magnet pair that gives ordinary finite values everywhere.
model::MagnetSystem OrdinarySystem() {
  model::MagnetSystem m;
  m.D11 = 0.01L;
  m.D12 = 0.04L;
  m.h1 = 0.02L;
  m.Br1 = 1.2L;
  m.Orient1 = 1;
  m.D21 = 0;
  m.D22 = 0.03L;
  m.h2 = 0.01L;
  m.Br2 = 1.1L;
  m.s = 0.005L;
  m.dZ = (m.h1 / 2 + m.s) + m.h2 / 2;
  m.x0 = 0.004L;
  m.z0 = 0.001L;
  return m;
}

// The fault a step raised, or nullopt.
std::optional<numeric::ArithmeticFault> FaultOf(const std::function<long double()>& step) {
  try {
    numeric::CalculationStep(step);
  } catch (const numeric::ArithmeticFault& fault) {
    return fault;
  }
  return std::nullopt;
}

class FloatingPointTest : public ::testing::Test {
 protected:
  void SetUp() override { numeric::InitFloatingPointEnvironment(); }
  void TearDown() override { numeric::InitFloatingPointEnvironment(); }
};

TEST_F(FloatingPointTest, InitialisationLoadsTheCalculationSettings) {
  LoadX87ControlWord(0x0A7F);  // rounding up, 53-bit significand
  LoadMxcsr(0xDFC0 | 0x3F);    // flush to zero, denormals are zero, every flag
  std::feraiseexcept(FE_ALL_EXCEPT);
  __asm__ __volatile__("fld1\n\tfld1" : : : "memory");  // leave two registers in use
  numeric::InitFloatingPointEnvironment();

  unsigned char x87[28];
  __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "+m"(x87));
  const std::uint16_t tagWord = static_cast<std::uint16_t>(x87[8] | x87[9] << 8);
  EXPECT_EQ(tagWord, 0xFFFF) << "register stack not empty";
  EXPECT_EQ(CurrentEnvironment(), (Environment{0x137F, 0, 0x1F80}));
}

// Real inputs of the model that meet each reported condition.
TEST_F(FloatingPointTest, ModelFaultsAreReportedAndTheNextStepComputesNormally) {
  const struct {
    const char* name;
    void (*adjust)(model::MagnetSystem&);
    long double (*step)(const model::MagnetSystem&);
    Kind kind;
    const char* message;
  } cases[] = {
      {"no remanence: the angle ratio is 0/0", [](model::MagnetSystem& m) { m.Br1 = m.Br2 = 0; },
       [](const model::MagnetSystem& m) {
         return model::B12x(m, m.x0, m.z0) / model::B12(m, m.x0, m.z0);
       },
       Kind::InvalidOperation, "Invalid floating point operation"},
      {"remanence 1e4000: a square in the magnitude overflows",
       [](model::MagnetSystem& m) { m.Br1 = 1e4000L; },
       [](const model::MagnetSystem& m) { return model::B12(m, m.x0, m.z0); }, Kind::Overflow,
       "Floating point overflow"},
      {"hole diameter 1e-2480 on the axis: its squared distance underflows to 0",
       [](model::MagnetSystem& m) { m.D11 = 1e-2480L; },
       [](const model::MagnetSystem& m) { return model::Bz1(m, 0, 0); }, Kind::DivisionByZero,
       "Floating point division by zero"},
  };
  const model::MagnetSystem ordinary = OrdinarySystem();
  const long double expectedForce = model::F12(ordinary);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::MagnetSystem m = OrdinarySystem();
    c.adjust(m);
    const auto fault = FaultOf([&] { return c.step(m); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind(), c.kind);
    EXPECT_STREQ(fault->what(), c.message);
    EXPECT_EQ(CurrentEnvironment(), (Environment{0x137F, 0, 0x1F80}));

    long double force = 0;
    ASSERT_NO_THROW(force = numeric::CalculationStep([&] { return model::F12(ordinary); }));
    EXPECT_EQ(force, expectedForce);
    EXPECT_TRUE(std::isfinite(force));
  }
}

TEST_F(FloatingPointTest, InfinitiesMadeFirstOutrankTheInvalidOperationTheyCause) {
  static volatile long double big = 1e4000L, zero = 0, one = 1;
  static volatile double zeroDouble = 0;
  const struct {
    const char* name;
    long double (*step)();
    Kind kind;
  } cases[] = {
      {"0/0", [] { return zero / zero; }, Kind::InvalidOperation},
      {"sqrt(-1)", [] { return std::sqrt(-one); }, Kind::InvalidOperation},
      {"1/0", [] { return one / zero; }, Kind::DivisionByZero},
      {"1/0 then inf*0", [] { return (one / zero) * zero; }, Kind::DivisionByZero},
      {"big*big", [] { return big * big; }, Kind::Overflow},
      {"big*big then inf-inf", [] { return big * big - big * big; }, Kind::Overflow},
      {"1/0 and big*big", [] { return one / zero + big * big; }, Kind::Overflow},
      {"SSE 1/0", [] { return static_cast<long double>(1.0 / zeroDouble); }, Kind::DivisionByZero},
  };
  for (const auto& c : cases) {
    const auto fault = FaultOf(c.step);
    ASSERT_TRUE(fault.has_value()) << c.name;
    EXPECT_EQ(fault->kind(), c.kind) << c.name;
  }
}

TEST_F(FloatingPointTest, UnreportedConditionsAndEarlierFlagsPass) {
  static volatile long double tiny = 1e-4000L, smallest = Limits::denorm_min(), three = 3;
  EXPECT_EQ(numeric::CalculationStep([] { return tiny * tiny; }), 0);  // underflow
  EXPECT_EQ(numeric::CalculationStep([] { return smallest * 2; }),
            2 * smallest);                                           // denormal operand
  EXPECT_NE(numeric::CalculationStep([] { return 1 / three; }), 0);  // inexact

  std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);  // someone else's
  EXPECT_EQ(numeric::CalculationStep([] { return three; }), 3);

  int calls = 0;
  numeric::CalculationStep([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  static volatile long double sink = 0;
  EXPECT_THROW(numeric::CalculationStep([] { sink = three / (three - 3); }),
               numeric::ArithmeticFault);
  EXPECT_TRUE(std::isinf(sink));  // the step ran to its end
}

// Reading and writing under a caller's environment that differs from the calculation settings:
// rounding down, pending unreported flags, and (for the x87 unit) overflow, division by zero
// and invalid unmasked.
TEST_F(FloatingPointTest, NumberTextsLeaveTheEnvironmentAsTheyFoundIt) {
  const long double twoThirds = 2.0L / 3;
  const struct {
    const char* text;
    bool valid;
    long double value;
  } readings[] = {
      {"0.1", true, 0.1L},          // rounded to nearest although the caller rounds down
      {"1e-4940", true, 1e-4940L},  // underflows inside
      {"2e4932", false, 0},         // overflows inside
      {"x", false, 0},
  };
  for (const std::uint16_t controlWord : {0x177F, 0x1772}) {
    for (const auto& r : readings) {
      SCOPED_TRACE(r.text);
      LoadX87ControlWord(controlWord);
      LoadMxcsr(0x3F80 | 0x30);  // SSE rounding down, underflow and inexact flags set
      std::feraiseexcept(FE_INEXACT);
      const Environment before = CurrentEnvironment();
      long double value = 0;
      bool valid = true;
      try {
        value = numeric::ParseFieldNumber(r.text, ".");
      } catch (const numeric::InvalidNumberError&) {
        valid = false;
      }
      const std::string written = numeric::FormatGeneralNumber(twoThirds, 18, 0, ".") + " " +
                                  numeric::MessageNumberFormat(-1e-4940L, ".");
      const Environment after = CurrentEnvironment();
      numeric::InitFloatingPointEnvironment();  // the checks below run under the usual settings

      EXPECT_EQ(after, before);
      EXPECT_EQ(valid, r.valid);
      EXPECT_EQ(value, r.value);
      EXPECT_EQ(written, "0.666666666666666667 0");
    }
  }
}

}  // namespace
