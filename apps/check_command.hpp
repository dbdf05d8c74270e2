// `quarterturn check GAME.json | LEVEL.scene.json [--scene N] [--strict] [--json]`: the mistakes a
// level makes without a word, each with its file, line, object, code and fix.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace qt::check {

struct Options {
    std::filesystem::path content;
    std::string scene; // INDEX or NAME; empty: every scene of the build list
    bool strict = false;
    bool json = false;
};

/// Exit 2 with an error (or bad input), 1 with a warning under --strict, else 0.
int check(const Options& o, std::ostream& out, std::ostream& err);

} // namespace qt::check
