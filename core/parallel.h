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

// Jobs numbered 0, 1, 2, ... whose results are used in that order while later jobs are still
// being calculated: a long run's first results come out at once, and only a window of them is
// ever held. The workers take and run jobs in blocks that grow while jobs are quick, and the
// calling thread finishes all the jobs that are ready at once, so that short jobs cost little
// locking and waking each.
struct OrderedJobs {
  // Prepares job i, or returns false when there is none (the input has ended). Called in order
  // of i, on a worker, one call at a time, but outside the lock that the other workers need, so
  // it may wait for input.
  std::function<bool(std::size_t i)> take;
  // Calculates job i, on a worker, in parallel with other jobs.
  std::function<void(std::size_t i)> run;
  // Uses job i's result on the calling thread, in order of i, as soon as jobs 0 to i are done.
  std::function<void(std::size_t i)> finish;
  // Called on the calling thread whenever it has finished every job done so far and is about to
  // wait, and at least every tenth of a second while it waits (may be empty): the place to flush
  // what the finished jobs wrote.
  std::function<void()> idle;
  // Whether take() would return without waiting for input (may be empty: always). Jobs are
  // taken in blocks, and a block ends where take() would wait, so that no job taken waits
  // behind it.
  std::function<bool()> takeIsReady;
};

// Runs the jobs on worker threads (`threads` as for ParallelFor). At most `window` jobs are taken
// and not yet finished at any time, so their data can live in a ring of `window` slots, job i in
// slot i % window. The first exception from any of the functions stops the run; it is rethrown
// here after every worker has stopped.
void RunInOrder(const OrderedJobs& jobs, std::size_t window, unsigned threads = 0);
