// How often long work shows its progress: a few times a second, however fast its steps are, so
// that painting never costs more than the work itself.
#pragma once

#include <chrono>

namespace oxl::core {

class ProgressPace {
 public:
  explicit ProgressPace(std::chrono::milliseconds interval) : interval_(interval) {}

  // True at the first call and then once `interval` has passed since the last true.
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < interval_)
      return false;
    shown_ = true;
    last_ = now;
    return true;
  }

 private:
  const std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

}  // namespace oxl::core
