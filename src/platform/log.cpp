// The diagnostic log.
#include "platform/log.hpp"

namespace qt {

void Log::write(std::string text) {
    lines_.push_back(LogLine{frame, t, std::move(text)});
    // The sink borrows the stored line; a later write may reallocate and invalidate the reference.
    if (sink) sink(lines_.back());
}

std::vector<LogLine> Log::take() {
    std::vector<LogLine> out;
    // Swapping empties lines_ without copying, so no line is taken twice.
    out.swap(lines_);
    return out;
}

} // namespace qt
