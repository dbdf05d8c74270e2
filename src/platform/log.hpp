// The diagnostic log: plain text lines without levels, collected per frame for the driver to print.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qt {

struct LogLine {
    std::int64_t frame;
    double t;
    std::string text;
};

class Log {
  public:
    /// Append a line (stamped with the current frame and level time by the engine's clock).
    void write(std::string text);
    /// Lines written since the last take, oldest first.
    std::vector<LogLine> take();
    const std::vector<LogLine>& pending() const { return lines_; }
    /// Optional sink called for every line as it is written (the player's console).
    std::function<void(const LogLine&)> sink;

    std::int64_t frame = 0;
    double t = 0;

  private:
    std::vector<LogLine> lines_;
};

} // namespace qt
