// The UI the player draws and hands the pointer to, in scene order, without walking every object
// each frame: the objects that carry UI elements are found from the engine's per-type index when
// the scene's components change, and a frame looks only at them. Nothing allocates once the lists
// have their size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace qt {
class Engine;
class GameObject;
class Transform;
class UiElement;
} // namespace qt

namespace qt::player {

class UiList {
  public:
    struct Entry {
        GameObject* object;
        std::vector<UiElement*> elements; // the enabled ones, in component order
    };
    /// The active objects with enabled UI elements, depth first from the roots; valid until the
    /// next call.
    std::span<const Entry> collect(Engine& e);
    /// Forget the objects found (a new scene or a new engine, which may match the last one's
    /// counts and addresses).
    void forget() {
        candidates_.clear(), lastIndex_.clear();
        componentChanges_ = ~std::uint64_t(0), rootsData_ = nullptr;
    }
    /// Times the UI's objects were found again so far (for tests).
    std::uint64_t layouts() const { return layouts_; }

  private:
    void layout(Engine& e);

    std::vector<GameObject*> candidates_; // every object with a UI element, in scene order
    // Where each of them and their ancestors stood among their siblings when last found: where
    // the next search looks first.
    std::unordered_map<const Transform*, int> lastIndex_;
    std::vector<Entry> entries_; // one per candidate; the first `shown` are this frame's
    std::uint64_t componentChanges_ = ~std::uint64_t(0);
    const void* rootsData_ = nullptr;
    std::size_t rootsSize_ = 0;
    std::uint64_t layouts_ = 0;
};

} // namespace qt::player
