#include "python/calculations.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/messages.h"
#include "core/parallel.h"
#include "core/result_values.h"
#include "numeric/fp_environment.h"
#include "python/accuracy.h"
#include "studies/exact_values.h"
#include "studies/force_accuracy.h"
#include "studies/real_force.h"

namespace package {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// ParallelFor, or the calling thread alone (whose environment is already the calculation's) for
// a single point, where starting a thread would cost more than the point.
void ForEach(std::size_t count, const std::function<void(std::size_t)>& task, unsigned threads) {
  if (count < 2 || threads == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      task(i);
    }
    return;
  }
  core::ParallelFor(count, task, threads);
}

// Keeps the refusal with the lowest index, so that the report does not depend on which thread
// meets its refusal first; points beyond it need not be calculated.
class FirstRefusal {
 public:
  bool Beyond(std::size_t index) const { return index > lowest_.load(); }
  void Offer(std::size_t index, Refusal refusal) {
    const std::lock_guard lock(mutex_);
    if (!first_ || index < first_->index) {
      first_ = IndexedRefusal{index, std::move(refusal)};
      lowest_ = index;
    }
  }
  std::optional<IndexedRefusal> Take() { return std::move(first_); }

 private:
  std::atomic<std::size_t> lowest_{std::numeric_limits<std::size_t>::max()};
  std::mutex mutex_;
  std::optional<IndexedRefusal> first_;
};

}  // namespace

std::optional<IndexedRefusal> FieldAtPoints(const CheckedSystem& system, const long double* x,
                                            const long double* z, std::size_t count,
                                            const FieldOutputs& out,
                                            const core::MessageStyle& style, unsigned threads) {
  FirstRefusal refusals;
  ForEach(
      count,
      [&](std::size_t i) {
        if (refusals.Beyond(i)) {
          return;
        }
        model::MagnetSystem m = system.m;
        m.x0 = x[i];
        m.z0 = z[i];
        try {
          if (auto failed = core::FailedCheckMessage(m, system.mode, style)) {
            refusals.Offer(i, Refusal{std::move(*failed)});
            return;
          }
          // The window's bits, each result kept or lost on its own (NaN), without the force; a
          // field of 0 is a result whose angle, having no direction, is NaN.
          const core::ResultValues values = core::ComputeResultValues(m, false);
          out.B12x[i] = values[core::calculation::Result::kB12x];
          out.B12z[i] = values[core::calculation::Result::kB12z];
          out.B12[i] = values[core::calculation::Result::kB12];
          out.Fi12[i] = values[core::calculation::Result::kFi12];
          if (values.Lost(core::calculation::Result::kB12x) &&
              values.Lost(core::calculation::Result::kB12z)) {
            // No field result at all: the point is refused as a whole.
            throw numeric::ArithmeticFault(*values.fault[0]);
          }
        } catch (const numeric::ArithmeticFault& fault) {
          refusals.Offer(i, Refusal{fault.what(), true});
          return;
        }
        if (out.exactB12x != nullptr) {
          // As the command line gives them: NaN where Boost cannot evaluate them.
          const studies::ExactField f = studies::ExactFieldAt(m, m.x0, m.z0)
                                            .value_or(studies::ExactField{kNaN, kNaN, kNaN, kNaN});
          out.exactB12x[i] = f.B12x;
          out.exactB12z[i] = f.B12z;
          out.exactB12[i] = f.B12;
          out.exactFi12[i] = f.Fi12;
        }
      },
      threads);
  return refusals.Take();
}

long double Force(const CheckedSystem& system, long double* exact) {
  const long double force = numeric::CalculationStep([&] { return model::F12(system.m); });
  if (exact != nullptr) {
    *exact = studies::ExactForce(system.m).value_or(kNaN);
  }
  return force;
}

void ForcesOfRows(const Columns& columns, std::size_t rows, long double* forces, long double* exact,
                  std::vector<std::optional<std::string>>& messages,
                  const core::MessageStyle& style, unsigned threads, bool* found,
                  long double* estimates, const RealOutputs* real) {
  messages.assign(rows, std::nullopt);
  ForEach(
      rows,
      [&](std::size_t row) {
        std::array<Given, kTableColumnCount> given;
        for (std::size_t input = 0; input < kTableColumnCount; ++input) {
          const Column& column = columns[input];
          if (column.numbers != nullptr) {
            given[input] = column.numbers[row];
          } else if (column.values != nullptr) {
            given[input] = column.values[row];
          }
        }
        forces[row] = kNaN;
        if (exact != nullptr) {
          exact[row] = kNaN;
        }
        if (real != nullptr) {
          real->F12[row] = real->mur1[row] = real->mur2[row] = kNaN;
        }
        GivenInputs inputs;
        std::copy_n(given.begin(), kInputCount, inputs.begin());
        core::MaterialInputs materials{.T1 = given[kInputCount + 2], .T2 = given[kInputCount + 3]};
        const Given& bothT = given[kInputCount + 5];
        if (core::IsGiven(bothT)) {
          materials.T1 = materials.T2 = bothT;
          materials.T1Name = materials.T2Name = kMaterialColumnNames[5];
        }
        std::optional<Refusal> refusal;
        for (const std::size_t column : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
          const Given& material = given[kInputCount + column];
          if (const auto* text = std::get_if<std::string>(&material)) {
            if (column != 1) {
              materials.material1 = *text;
            }
            if (column != 0) {
              materials.material2 = *text;
            }
            if (column == 4) {
              materials.material1Name = materials.material2Name = kMaterialColumnNames[4];
            }
          } else if (std::holds_alternative<long double>(material) && !refusal) {
            refusal = Refusal{std::string(kMaterialColumnNames[column]) +
                              ": a number is not a material: give a grade or KEY=VALUE facts"};
          }
        }
        CheckedSystem system;
        if (!refusal) {
          refusal = ReadSystem(inputs, system, style, materials);
        }
        if (!refusal) {
          try {
            forces[row] = Force(system, exact != nullptr ? &exact[row] : nullptr);
          } catch (const numeric::ArithmeticFault& fault) {
            refusal = Refusal{fault.what(), true};
          }
        }
        if (found != nullptr) {
          // Judged against the row's exact force where it has one, else against one computed.
          StoreFindings(refusal ? std::vector<core::AccuracyFinding>{}
                        : exact != nullptr
                            ? studies::JudgeForceAgainst(system.m, forces[row], exact[row])
                            : studies::JudgeForce(system.m, forces[row]),
                        found + row * kFindingKinds, estimates + row * kFindingKinds);
        }
        if (refusal) {
          messages[row] = std::move(refusal->reason);
        } else if (real != nullptr) {
          const auto murOf = [](const std::optional<core::Material>& material) {
            return material && material->mur ? *material->mur : 1.0L;
          };
          const studies::RecoilPermeabilities mu{murOf(system.material1), murOf(system.material2)};
          real->mur1[row] = mu.mur1;
          real->mur2[row] = mu.mur2;
          std::string why;
          if (const auto value = studies::RealForce(system.m, mu, &why)) {
            real->F12[row] = value->F12;
          } else {
            messages[row] = "no real force: " + why;
          }
        }
      },
      threads);
}

}  // namespace package
