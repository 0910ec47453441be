#pragma once
// The debug log: lines the program writes while the "Debug Mode" option is on. The debug log
// window shows them; the core only collects them and tells a listener.

#include <functional>
#include <string>
#include <vector>

namespace ov {

class DebugLog {
  public:
    /// The "Debug Mode" option.
    bool Enabled = false;
    /// Called with every line that is kept.
    std::function<void(const std::string&)> OnLine;

    /// Keeps text as one line when the log is enabled.
    void Log(const std::string& text) {
        if (!Enabled) return;
        lines_.push_back(text);
        if (OnLine) OnLine(text);
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace ov
