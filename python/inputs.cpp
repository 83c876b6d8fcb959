#include "python/inputs.h"

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "numeric/fp_environment.h"

namespace package {

std::optional<Refusal> ReadSystem(const GivenInputs& given, CheckedSystem& system,
                                  const core::MessageStyle& style,
                                  const core::MaterialInputs& materials) {
  core::InputTexts inputs;  // x and z stay at the initial 0: the point is given elsewhere
  std::copy(given.begin(), given.end(), inputs.begin());
  model::MagnetSystem& m = system.m;
  try {
    core::Configuration c = core::ReadConfiguration(inputs, "", materials);
    m = c.m;
    m.x0 = 0;
    m.z0 = 0;
    system.mode = c.mode;
    system.notes = std::move(c.notes);
    system.masses = core::MassesOf(c);
    system.warnings = std::move(c.warnings);
    system.material1 = std::move(c.material1);
    system.material2 = std::move(c.material2);
    system.T1 = c.T1;
    system.T2 = c.T2;
    core::calculation::StoreDistance(m, system.mode, c.entered);
    if (auto failed = core::FailedCheckMessage(m, system.mode, style)) {
      return Refusal{std::move(*failed)};
    }
  } catch (const core::InputError& error) {
    return Refusal{error.what()};
  } catch (const numeric::ArithmeticFault& fault) {
    return Refusal{fault.what(), true};
  }
  return std::nullopt;
}

model::MagnetSystem SystemOfMembers(const long double* v, long double x, long double z) {
  return {.D11 = v[0],
          .D12 = v[1],
          .h1 = v[2],
          .Br1 = v[3],
          .Orient1 = v[4],
          .D21 = v[5],
          .D22 = v[6],
          .h2 = v[7],
          .Br2 = v[8],
          .s = v[9],
          .dZ = v[10],
          .x0 = x,
          .z0 = z};
}

}  // namespace package
