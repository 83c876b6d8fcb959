// The floating-point environment of the calculations and the report of its faults.
//
// Qt and the system libraries run on the same thread as the calculations and must never meet an
// unmasked floating-point trap, so every condition stays masked for the whole run. Faults are
// found instead by testing the condition flags after each calculation step (CalculationStep):
// an invalid operation, a division by zero or an overflow ends the step with ArithmeticFault.
// Underflow, denormal operands and inexact results are never reported.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace numeric {

// x87 control word of the whole run: every condition masked, precision control 3 (64-bit
// significand), round to nearest even, infinity control bit set (affine).
inline constexpr std::uint16_t kCalculationX87ControlWord = 0x137F;
// SSE control and status: every condition masked, round to nearest, no flush to zero, no flags.
inline constexpr std::uint32_t kCalculationMxcsr = 0x1F80;

// A floating-point condition met by a calculation step.
class ArithmeticFault : public std::exception {
 public:
  enum class Kind { InvalidOperation, DivisionByZero, Overflow };

  explicit ArithmeticFault(Kind kind) noexcept : kind_(kind) {}
  Kind kind() const noexcept { return kind_; }
  // "Invalid floating point operation", "Floating point division by zero" or
  // "Floating point overflow", without a final period.
  const char* what() const noexcept override;

 private:
  Kind kind_;
};

// Initialises the x87 unit (condition flags cleared, register stack emptied) and loads
// kCalculationX87ControlWord and kCalculationMxcsr. Call at start-up before any calculation,
// and again after a library call that may have changed the settings.
void InitFloatingPointEnvironment();

// Current x87 control word and SSE control/status register, as the hardware holds them.
std::uint16_t X87ControlWord();
std::uint32_t SseControlStatus();

// While it lives: every floating-point condition masked, the condition flags cleared, rounding to
// nearest and a 64-bit significand. On destruction it restores the environment found at
// construction exactly, control settings and flags. For code that must neither report nor leave
// behind a condition, such as the reading and writing of number texts.
class MaskedFloatingPointScope {
 public:
  MaskedFloatingPointScope() noexcept;
  ~MaskedFloatingPointScope();
  MaskedFloatingPointScope(const MaskedFloatingPointScope&) = delete;
  MaskedFloatingPointScope& operator=(const MaskedFloatingPointScope&) = delete;

 private:
  unsigned char x87Environment_[28];  // as stored by fnstenv in 64-bit mode
  std::uint32_t mxcsr_;
};

// Makes the computation of `value` complete at this point of the program. Compilers treat
// floating-point arithmetic as free of side effects and may move it past a call that clears,
// tests or restores the condition flags; an operation whose result passes through this fence
// stays before it.
template <class T>
inline void FloatingPointFence(T& value) {
  __asm__ __volatile__("" : "+m"(value) : : "memory");
}

namespace fp_detail {
void ClearConditionFlags() noexcept;
// Throws ArithmeticFault, after InitFloatingPointEnvironment(), if a reported condition is set.
void ThrowOnReportedCondition();
}  // namespace fp_detail

// Runs one calculation step and reports the floating-point conditions it met.
//
// Clears the x87 and SSE condition flags (whatever was set before belongs to someone else), runs
// `step`, then tests the flags. If invalid operation, division by zero or overflow is set, the
// environment is reinitialised (InitFloatingPointEnvironment) and ArithmeticFault of that kind is
// thrown; otherwise the step's value (decayed) is returned. The flags cannot tell the order in
// which conditions arose within a step; since an infinity made by a division by zero or an
// overflow is what later causes an invalid operation, those two win over invalid, and when both
// are set, overflow is reported.
//
// The arithmetic that must be watched belongs inside `step`: the compiler is kept from moving it
// before the flags are cleared (the step's captures are hidden from it) or after they are tested
// (the result is pinned in memory first).
template <class F>
auto CalculationStep(F&& step) {
  using Result = std::invoke_result_t<F&&>;
  auto* callable = std::addressof(step);
  fp_detail::ClearConditionFlags();
  __asm__ __volatile__("" : "+r"(callable) : : "memory");
  if constexpr (std::is_void_v<Result>) {
    std::invoke(std::forward<F>(*callable));
    __asm__ __volatile__("" : : : "memory");
    fp_detail::ThrowOnReportedCondition();
  } else {
    std::decay_t<Result> result = std::invoke(std::forward<F>(*callable));
    FloatingPointFence(result);
    fp_detail::ThrowOnReportedCondition();
    return result;
  }
}

}  // namespace numeric
