// Independent points calculated on every core.
#pragma once

#include <cstddef>
#include <functional>

// Runs task(i) once for each i in [0, count) on worker threads, at most `threads` of them (0: one
// per core), and returns when all are done. Each worker first loads the calculation's
// floating-point environment, so a point gives the same bits on any thread as in a single run.
// The tasks must write to separate places; an exception leaving a task is rethrown here after
// every worker has stopped.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task,
                 unsigned threads = 0);
