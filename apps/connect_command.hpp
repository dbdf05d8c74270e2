// `quarterturn connect LEVEL.scene.json [--dry-run]`: write into a scene file the connections
// between blocks one step apart (as they stand, and once the pivots have turned by quarter turns),
// both ways. Entries already there keep their place, so the indices that path conditions and
// toggles name stay valid; the rest of the file stays as written: the new entries go in between.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace qt::connect {

struct Options {
    std::filesystem::path scene;
    bool dryRun = false; // say what would be added, change nothing
};

/// Returns the exit code: 0 (also when nothing was missing), 2 on bad input (said on `err`).
int connect(const Options& options, std::ostream& out, std::ostream& err);

} // namespace qt::connect
