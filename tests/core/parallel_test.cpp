// The ordered run: jobs finished in order within their window, whatever the threads; where a run
// stops; and no job held back behind a take that waits for input.
#include "core/parallel.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RunInOrder, FinishesInOrderWithinTheWindow) {
  constexpr std::size_t kCount = 300, kWindow = 5;
  std::atomic<std::size_t> finished{0};
  std::atomic<bool> beyondWindow{false};
  std::vector<std::size_t> order;
  std::vector<long> slots(kWindow);
  RunInOrder({.take =
                  [&](std::size_t i) {
                    beyondWindow = beyondWindow || i >= finished + kWindow;
                    return i < kCount;
                  },
              // Uneven work, so that later jobs often end first.
              .run =
                  [&](std::size_t i) {
                    volatile long sink = 0;
                    for (std::size_t k = 0; k < (i * 7919) % 20000; ++k) {
                      sink = sink + 1;
                    }
                    slots[i % kWindow] = static_cast<long>(i);
                  },
              .finish =
                  [&](std::size_t i) {
                    EXPECT_EQ(slots[i % kWindow], static_cast<long>(i));
                    order.push_back(i);
                    ++finished;
                  },
              .idle = {},
              .takeIsReady = {}},
             kWindow, 8);
  ASSERT_EQ(order.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(order[i], i);
  }
  EXPECT_FALSE(beyondWindow);
}

// Where a run stops: at the end of the input, or at the first exception, which is rethrown.
struct StopCase {
  const char* name;
  std::size_t inputEnd;  // take() says there is no job from here on
  std::size_t runThrowsAt, finishThrowsAt;
  // How many jobs are finished; when a job throws, at most that many: the run stops at once.
  std::size_t finishedJobs;
  bool throws;
};

class RunInOrderStops : public testing::TestWithParam<StopCase> {};

TEST_P(RunInOrderStops, AtTheEndOfTheInputOrTheFirstException) {
  const StopCase& c = GetParam();
  std::size_t finished = 0;
  const OrderedJobs jobs{.take = [&](std::size_t i) { return i < c.inputEnd; },
                         .run =
                             [&](std::size_t i) {
                               if (i == c.runThrowsAt) {
                                 throw std::runtime_error("run");
                               }
                             },
                         .finish =
                             [&](std::size_t i) {
                               if (i == c.finishThrowsAt) {
                                 throw std::runtime_error("finish");
                               }
                               EXPECT_EQ(i, finished);
                               ++finished;
                             },
                         .idle = {},
                         .takeIsReady = {}};
  if (c.throws) {
    EXPECT_THROW(RunInOrder(jobs, 16, 4), std::runtime_error);
    EXPECT_LE(finished, c.finishedJobs);
  } else {
    EXPECT_NO_THROW(RunInOrder(jobs, 16, 4));
    EXPECT_EQ(finished, c.finishedJobs);
  }
}

constexpr std::size_t kNever = SIZE_MAX;
INSTANTIATE_TEST_SUITE_P(Cases, RunInOrderStops,
                         testing::Values(StopCase{"InputEnds", 37, kNever, kNever, 37, false},
                                         StopCase{"NoInput", 0, kNever, kNever, 0, false},
                                         StopCase{"RunThrows", 1000, 50, kNever, 50, true},
                                         StopCase{"FinishThrows", 1000, kNever, 20, 20, true}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           return info.param.name;
                         });

// A take that waits for input (a pipe's next row) must not hold back the jobs taken before it,
// even once quick jobs have made the blocks large: here take(kWaiting) waits until the job
// before it has been finished, for at most a few seconds.
class RunInOrderWaitingInput : public testing::TestWithParam<unsigned> {};

TEST_P(RunInOrderWaitingInput, HoldsNoJobBackBehindATake) {
  constexpr std::size_t kWaiting = 500;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> previousFinished{false};
  bool cameInTime = false;
  RunInOrder({.take =
                  [&](std::size_t i) {
                    if (i == kWaiting) {
                      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                      while (!previousFinished && std::chrono::steady_clock::now() < until) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      }
                      cameInTime = previousFinished;
                    }
                    next = i + 1;
                    return i <= kWaiting;
                  },
              .run = [](std::size_t) {},
              .finish =
                  [&](std::size_t i) {
                    if (i == kWaiting - 1) {
                      previousFinished = true;
                    }
                  },
              .idle = {},
              .takeIsReady = [&] { return next != kWaiting || previousFinished; }},
             64, GetParam());
  EXPECT_TRUE(cameInTime);
}

INSTANTIATE_TEST_SUITE_P(Threads, RunInOrderWaitingInput, testing::Values(1u, 4u));

}  // namespace
