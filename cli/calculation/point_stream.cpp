#include "cli/calculation/point_stream.h"

#include <vector>

#include "core/parallel.h"
#include "studies/real_field_values.h"
#include "studies/real_force.h"

namespace cli {
namespace {

// Enough points ahead of the one awaited that a slow point (an exact force near a rim) keeps no
// core idle, few enough to need little memory.
constexpr std::size_t kWindow = 1024;

}  // namespace

void CalculatePoints(const PointStream& stream) {
  std::vector<PointResult> slots(kWindow);
  core::RunInOrder({.take = [&](std::size_t i) { return i < stream.count; },
                    .run =
                        [&](std::size_t i) {
                          PointResult& p = slots[i % kWindow];
                          const core::Configuration c = stream.at(i);
                          p = Evaluate(c, stream.physics, stream.style, stream.sharedForce,
                                       stream.demagnetisation);
                          if (stream.realField && !p.failure) {
                            p.realField = studies::RealFieldAt(p.m, studies::RecoilOf(c), p.m.x0,
                                                               p.m.z0, &p.realFieldWhy);
                          }
                          // On the worker: an exact force, and where the force is off its scale.
                          studies::JudgeForce(p, stream.sharedForce);
                        },
                    .finish = [&](std::size_t i) { stream.use(i, slots[i % kWindow]); },
                    .idle = stream.idle,
                    .takeIsReady = {}},
                   kWindow, stream.threads);
}

}  // namespace cli
