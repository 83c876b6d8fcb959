// Many points calculated on every core and used in order, each as soon as it and every point
// before it are done: the engine of sweeps and maps.
#pragma once

#include <cstddef>
#include <functional>

#include "cli/calculation/evaluation.h"
#include "core/inputs.h"

namespace cli {

struct PointStream {
  std::size_t count = 0;
  // Point i's configuration; called on a worker.
  std::function<core::Configuration(std::size_t i)> at;
  // Physics::kExact: the exact values beside the fixed rules'.
  Physics physics = Physics::kFixedRules;
  core::MessageStyle style;      // of the points' messages
  bool demagnetisation = false;  // the demagnetisation check of each point
  // The real magnets' field at each point (PointResult::realField), with the recoil
  // permeabilities of its configuration's materials.
  bool realField = false;
  // When the points differ only in the field point: their force (and exact force), computed once.
  SharedForce* sharedForce = nullptr;
  // Point i's result, on the calling thread, in order of i; it may be moved from.
  std::function<void(std::size_t i, PointResult& result)> use;
  // While the calling thread waits for the next point (may be empty): see OrderedJobs::idle.
  std::function<void()> idle;
  unsigned threads = 0;  // as for ParallelFor
};

// Holds a bounded window of results whatever the count. Exceptions from the functions stop the
// run and are rethrown.
void CalculatePoints(const PointStream& stream);

}  // namespace cli
