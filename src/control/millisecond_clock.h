// The millisecond tick count the clocks and the controller read. The
// program uses the system's steady clock; tests put a fake one in its place
// and move time by hand.
#pragma once

#include <chrono>
#include <cstdint>

namespace velmora {

class MillisecondClock {
 public:
  virtual ~MillisecondClock() = default;
  // Milliseconds since an arbitrary fixed moment; never goes back.
  virtual std::int64_t NowMs() const = 0;
};

class SteadyMillisecondClock final : public MillisecondClock {
 public:
  std::int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// A clock that stands still until told to move: for tests.
class ManualMillisecondClock final : public MillisecondClock {
 public:
  std::int64_t NowMs() const override { return now_; }
  void Advance(std::int64_t milliseconds) { now_ += milliseconds; }

 private:
  std::int64_t now_ = 1'000'000;
};

}  // namespace velmora
