#pragma once
// Work run on a second thread beside the calling one: what it throws is thrown again when the
// caller joins it.

#include <exception>
#include <thread>
#include <utility>

namespace ov {

class SideThread {
  public:
    SideThread() = default;
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;
    /// Waits for the work (without throwing: the caller is leaving by an exception of its own).
    ~SideThread() {
        if (thread_.joinable()) thread_.join();
    }

    /// Runs fn on a second thread; at most one at a time.
    template <typename Fn>
    void Start(Fn fn) {
        thread_ = std::thread([this, fn = std::move(fn)]() mutable {
            try {
                fn();
            } catch (...) {
                failed_ = std::current_exception();
            }
        });
    }
    /// Waits for the work started, if any, and throws again what it threw.
    void Join() {
        if (!thread_.joinable()) return;
        thread_.join();
        if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
    }

  private:
    std::thread thread_;
    std::exception_ptr failed_;
};

}  // namespace ov
