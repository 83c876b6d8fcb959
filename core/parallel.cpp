#include "core/parallel.h"

#include <algorithm>
#include <atomic>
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
