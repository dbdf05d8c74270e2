// The solver's cheap snapshot: a piece of work run in a forked copy of the process, which gets
// the whole engine as it stands (copy on write) and leaves the original untouched. The work's
// result comes back as JSON through a pipe.
#pragma once

#include "platform/reflect_json.hpp"

#include <functional>
#include <optional>

namespace qt::solve {

/// Run `work` in a forked copy and return what it returned. Empty when no copy can be made (the
/// caller does the work itself then); throws std::runtime_error when the copy failed.
std::optional<Json> inFork(const std::function<Json()>& work);

} // namespace qt::solve
