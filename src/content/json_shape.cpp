// Depth and duplicate-key checks over parser events.
#include "content/json_shape.hpp"

#include "content/json_text.hpp"

#include <algorithm>

namespace qt {

namespace {
// Keeps one set of seen keys per open level and refuses an event that breaks a limit. Up to 16
// keys are searched in a vector; the 17th copies them all into the hash set, which alone is used
// from then on.
constexpr std::size_t kLinearKeys = 16;
}

bool ShapeCheck::open() {
    if (depth_ >= std::size_t(kMaxJsonDepth)) return false;
    if (depth_ == levels_.size()) levels_.emplace_back();
    Level& l = levels_[depth_++];
    // Without clearing, a reused level would report a sibling object's keys as duplicates.
    l.keys.clear();
    l.many.clear();
    return true;
}

bool ShapeCheck::key(const std::string& k) {
    if (depth_ == 0) return true;
    Level& l = levels_[depth_ - 1];
    if (!l.many.empty()) return l.many.insert(k).second;
    if (std::find(l.keys.begin(), l.keys.end(), k) != l.keys.end()) return false;
    l.keys.push_back(k);
    if (l.keys.size() > kLinearKeys) l.many.insert(l.keys.begin(), l.keys.end());
    return true;
}

void ShapeCheck::close() {
    if (depth_ > 0) --depth_;
}

} // namespace qt
