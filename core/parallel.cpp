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

#include "core/fp_environment.h"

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
    InitFloatingPointEnvironment();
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

void RunInOrder(const OrderedJobs& jobs, std::size_t window, unsigned threads) {
  if (threads == 0) {
    threads = std::max(1u, std::thread::hardware_concurrency());
  }
  window = std::max<std::size_t>(window, 1);

  std::mutex mutex;
  std::condition_variable workerWake, finisherWake;
  std::vector<char> done(window, 0);  // job i's slot: job i has run
  std::size_t taken = 0, finished = 0;
  std::size_t waitingWorkers = 0;
  bool taking = false;  // one worker is inside take()
  bool ended = false;   // take() has said there are no more jobs
  bool stop = false;
  std::exception_ptr firstError;
  // With the lock held: keeps the first exception and stops everyone.
  const auto fail = [&] {
    if (!firstError) {
      firstError = std::current_exception();
    }
    stop = true;
    workerWake.notify_all();
    finisherWake.notify_one();
  };

  const auto work = [&] {
    InitFloatingPointEnvironment();
    std::unique_lock lock(mutex);
    for (;;) {
      ++waitingWorkers;
      workerWake.wait(lock,
                      [&] { return stop || ended || (!taking && taken < finished + window); });
      --waitingWorkers;
      if (stop || ended) {
        return;
      }
      const std::size_t i = taken;
      taking = true;
      lock.unlock();
      bool has = false;
      try {
        has = jobs.take(i);
      } catch (...) {
        lock.lock();
        taking = false;
        fail();
        return;
      }
      lock.lock();
      taking = false;
      if (!has) {
        ended = true;
        workerWake.notify_all();
        finisherWake.notify_one();
        return;
      }
      ++taken;
      if (waitingWorkers > 0) {
        workerWake.notify_one();  // the next job may be taken now
      }
      lock.unlock();
      try {
        jobs.run(i);
      } catch (...) {
        lock.lock();
        fail();
        return;
      }
      lock.lock();
      done[i % window] = 1;
      if (i == finished) {
        finisherWake.notify_one();
      }
    }
  };

  std::vector<std::thread> workers;
  try {
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back(work);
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

  {
    std::unique_lock lock(mutex);
    const auto nothingToWaitFor = [&] {
      return stop || done[finished % window] || (ended && finished == taken);
    };
    for (;;) {
      if (!stop && done[finished % window]) {
        const std::size_t i = finished;
        lock.unlock();
        try {
          jobs.finish(i);
        } catch (...) {
          lock.lock();
          fail();
          break;
        }
        lock.lock();
        done[i % window] = 0;
        ++finished;
        if (waitingWorkers > 0) {
          workerWake.notify_all();
        }
        continue;
      }
      if (stop || (ended && finished == taken)) {
        break;
      }
      if (jobs.idle) {
        lock.unlock();
        try {
          jobs.idle();
        } catch (...) {
          lock.lock();
          fail();
          break;
        }
        lock.lock();
      }
      finisherWake.wait_for(lock, std::chrono::milliseconds(100), nothingToWaitFor);
    }
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  if (firstError) {
    std::rethrow_exception(firstError);
  }
}
