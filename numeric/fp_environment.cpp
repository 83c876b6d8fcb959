#include "numeric/fp_environment.h"

#include <cfenv>

namespace numeric {

static_assert(sizeof(long double) == 16, "x86-64 long double expected");

namespace {

// fninit and fldenv mark every x87 register empty: no value may live in one across them.
#define TOVIREL_X87_REGISTERS "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

// Condition flag bits 0..5 of MXCSR (invalid, denormal, zero divide, overflow, underflow,
// precision).
constexpr std::uint32_t kMxcsrFlags = 0x3F;

void LoadCalculationSettings() noexcept {
  const std::uint16_t controlWord = kCalculationX87ControlWord;
  const std::uint32_t mxcsr = kCalculationMxcsr;
  __asm__ __volatile__("fldcw %0" : : "m"(controlWord) : "memory");
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

}  // namespace

const char* ArithmeticFault::what() const noexcept {
  switch (kind_) {
    case Kind::InvalidOperation:
      return "Invalid floating point operation";
    case Kind::DivisionByZero:
      return "Floating point division by zero";
    case Kind::Overflow:
      return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

void InitFloatingPointEnvironment() {
  // fninit clears the flags and empties the register stack; its control word (0x037F) is then
  // replaced by ours.
  __asm__ __volatile__("fninit" : : : "memory", TOVIREL_X87_REGISTERS);
  LoadCalculationSettings();
}

std::uint16_t X87ControlWord() {
  std::uint16_t controlWord;
  __asm__ __volatile__("fnstcw %0" : "=m"(controlWord) : : "memory");
  return controlWord;
}

std::uint32_t SseControlStatus() {
  std::uint32_t mxcsr;
  __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return mxcsr;
}

MaskedFloatingPointScope::MaskedFloatingPointScope() noexcept {
  // fnstenv stores the whole x87 environment (it masks every x87 condition as a side effect,
  // which the settings loaded below replace anyway).
  __asm__ __volatile__("fnstenv %0" : "=m"(x87Environment_) : : "memory");
  mxcsr_ = SseControlStatus();
  // Flags first: loading a control word that unmasks a pending flag would raise it.
  __asm__ __volatile__("fnclex" : : : "memory");
  LoadCalculationSettings();
}

MaskedFloatingPointScope::~MaskedFloatingPointScope() {
  __asm__ __volatile__("fldenv %0" : : "m"(x87Environment_) : "memory", TOVIREL_X87_REGISTERS);
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr_) : "memory");
}

namespace fp_detail {

void ClearConditionFlags() noexcept {
  // fnclex also clears the stack-fault and summary bits, so no stale condition survives.
  __asm__ __volatile__("fnclex" : : : "memory");
  const std::uint32_t mxcsr = SseControlStatus() & ~kMxcsrFlags;
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

void ThrowOnReportedCondition() {
  // fetestexcept reads the x87 status word and MXCSR together.
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) {
    return;
  }
  ArithmeticFault::Kind kind = ArithmeticFault::Kind::InvalidOperation;
  if (raised & FE_OVERFLOW) {
    kind = ArithmeticFault::Kind::Overflow;
  } else if (raised & FE_DIVBYZERO) {
    kind = ArithmeticFault::Kind::DivisionByZero;
  }
  InitFloatingPointEnvironment();
  throw ArithmeticFault(kind);
}

}  // namespace fp_detail

}  // namespace numeric
