#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/fp_environment.h"

namespace core {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task,
                 unsigned threads) {
  if (threads == 0) {
    threads = std::max(1u, std::thread::hardware_concurrency());
  }
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));

  // Points are handed out one at a time: their costs differ widely (an exact force near a rim
  // takes far longer than one far away).
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorMutex;
  const auto work = [&] {
    numeric::InitFloatingPointEnvironment();
    try {
      for (std::size_t i = next++; i < count && !failed; i = next++) {
        task(i);
      }
    } catch (...) {
      const std::lock_guard lock(errorMutex);
      if (!firstError) {
        firstError = std::current_exception();
      }
      failed = true;
    }
  };

  std::vector<std::thread> workers;
  try {
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back(work);
    }
  } catch (const std::system_error&) {
    if (workers.empty()) {
      work();  // no thread to be had: the calling thread does it all
    }
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  if (firstError) {
    std::rethrow_exception(firstError);
  }
}

namespace {

// One ordered run: the state that the workers and the calling thread share, under one lock.
// Workers take and run the jobs in blocks, and the calling thread finishes every job that is
// ready at once, so that the lock and the wake-ups cost little per job however short the jobs.
class OrderedRun {
 public:
  OrderedRun(const OrderedJobs& jobs, std::size_t window, unsigned threads)
      : jobs_(jobs),
        window_(window),
        largestBlock_(std::max<std::size_t>(1, window / (2 * threads))),
        done_(window, 0) {}

  // A worker's loop: takes a block of jobs, runs it, marks it done, until the input ends or the
  // run stops.
  void Work() {
    numeric::InitFloatingPointEnvironment();
    std::unique_lock lock(mutex_);
    for (;;) {
      ++waitingWorkers_;
      workerWake_.wait(lock, [&] { return stop_ || ended_ || (!taking_ && taken_ < Room()); });
      --waitingWorkers_;
      if (stop_ || ended_) {
        return;
      }
      const std::size_t first = taken_, wanted = std::min(blockSize_, Room() - taken_);
      std::size_t count = 0;
      bool inputEnded = false;
      taking_ = true;
      const bool took = Unlocked(lock, [&] {
        for (; count < wanted; ++count) {
          if (count > 0 && jobs_.takeIsReady && !jobs_.takeIsReady()) {
            break;  // the jobs taken run now, not after the wait
          }
          if (!jobs_.take(first + count)) {
            inputEnded = true;
            break;
          }
        }
      });
      taking_ = false;
      if (!took) {
        return;
      }
      taken_ += count;
      if (inputEnded) {
        ended_ = true;
        workerWake_.notify_all();
        finisherWake_.notify_one();
      } else if (waitingWorkers_ > 0) {
        workerWake_.notify_one();  // the next block may be taken now
      }
      if (count == 0) {
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      if (!Unlocked(lock, [&] {
            for (std::size_t i = first; i < first + count; ++i) {
              jobs_.run(i);
            }
          })) {
        return;
      }
      AdaptBlockSize(count, std::chrono::steady_clock::now() - start);
      for (std::size_t i = first; i < first + count; ++i) {
        done_[i % window_] = 1;
      }
      if (first <= finished_ && finished_ < first + count) {
        finisherWake_.notify_one();
      }
    }
  }

  // The calling thread's loop: finishes the jobs in order as they are done, idles while it
  // waits, until every job taken is finished or the run stops.
  void Finish() {
    std::unique_lock lock(mutex_);
    for (;;) {
      std::size_t ready = 0;
      while (!stop_ && ready < window_ && done_[(finished_ + ready) % window_] != 0) {
        ++ready;
      }
      if (ready > 0) {
        const std::size_t first = finished_;
        if (!Unlocked(lock, [&] {
              for (std::size_t i = first; i < first + ready; ++i) {
                jobs_.finish(i);
              }
            })) {
          return;
        }
        for (std::size_t i = first; i < first + ready; ++i) {
          done_[i % window_] = 0;
        }
        finished_ += ready;
        if (waitingWorkers_ > 0) {
          workerWake_.notify_all();
        }
        continue;
      }
      if (stop_ || (ended_ && finished_ == taken_)) {
        return;
      }
      if (jobs_.idle && !Unlocked(lock, jobs_.idle)) {
        return;
      }
      finisherWake_.wait_for(lock, std::chrono::milliseconds(100), [&] {
        return stop_ || done_[finished_ % window_] != 0 || (ended_ && finished_ == taken_);
      });
    }
  }

  void RethrowFirstError() const {
    if (firstError_) {
      std::rethrow_exception(firstError_);
    }
  }

 private:
  // One past the last job that may be taken: at most `window` jobs are taken and not finished.
  std::size_t Room() const { return finished_ + window_; }

  // Calls `f` without the lock. An exception from it is kept, if it is the first, and stops
  // everyone; then returns false.
  template <class F>
  bool Unlocked(std::unique_lock<std::mutex>& lock, const F& f) {
    lock.unlock();
    try {
      f();
    } catch (...) {
      lock.lock();
      if (!firstError_) {
        firstError_ = std::current_exception();
      }
      stop_ = true;
      workerWake_.notify_all();
      finisherWake_.notify_one();
      return false;
    }
    lock.lock();
    return true;
  }

  // Blocks grow from one job, so that the first results come at once, while a block takes well
  // under a millisecond, and shrink when one takes long, so that a slow block keeps no core idle
  // nor the rows waiting long.
  void AdaptBlockSize(std::size_t count, std::chrono::steady_clock::duration took) {
    if (took > std::chrono::milliseconds(4)) {
      blockSize_ = std::max<std::size_t>(1, blockSize_ / 2);
    } else if (took < std::chrono::microseconds(500) && count == blockSize_) {
      blockSize_ = std::min(largestBlock_, 2 * blockSize_);
    }
  }

  const OrderedJobs& jobs_;
  const std::size_t window_, largestBlock_;
  std::mutex mutex_;
  std::condition_variable workerWake_, finisherWake_;
  std::vector<char> done_;  // job i's slot, i % window: job i has run
  std::size_t taken_ = 0, finished_ = 0, blockSize_ = 1, waitingWorkers_ = 0;
  bool taking_ = false;  // one worker is inside take()
  bool ended_ = false;   // take() has said there are no more jobs
  bool stop_ = false;
  std::exception_ptr firstError_;
};

}  // namespace

void RunInOrder(const OrderedJobs& jobs, std::size_t window, unsigned threads) {
  if (threads == 0) {
    threads = std::max(1u, std::thread::hardware_concurrency());
  }
  OrderedRun run(jobs, std::max<std::size_t>(window, 1), threads);
  std::vector<std::thread> workers;
  try {
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] { run.Work(); });
    }
  } catch (const std::system_error&) {
    if (workers.empty()) {
      // No thread to be had: the calling thread does it all, one job at a time.
      for (std::size_t i = 0; jobs.take(i); ++i) {
        jobs.run(i);
        jobs.finish(i);
      }
      return;
    }
  }
  run.Finish();
  for (std::thread& worker : workers) {
    worker.join();
  }
  run.RethrowFirstError();
}

}  // namespace core
