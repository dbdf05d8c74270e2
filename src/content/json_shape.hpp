// The checks a content file gets beyond JSON's grammar, fed one parser event at a time: nesting no
// deeper than kMaxJsonDepth, and no key twice in one object (a parser keeps the last silently).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace qt {

class ShapeCheck {
  public:
    /// A list or an object opens. False when it would nest too deep.
    bool open();
    /// A key of the innermost object. False when that object already has it.
    bool key(const std::string& k);
    void close();
    /// Open lists and objects: 0 outside the top value.
    std::size_t depth() const { return depth_; }

  private:
    // Levels are kept when closed, so a walk reuses their key storage instead of allocating.
    struct Level {
        std::vector<std::string> keys;
        std::unordered_set<std::string> many; // past a few keys, a linear search gets costly
    };
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
};

} // namespace qt
