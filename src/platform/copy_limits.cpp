// The limits on run-time copies.
#include "platform/copy_limits.hpp"

#include "platform/game_object.hpp"
#include "platform/handle.hpp"
#include "platform/transform.hpp"

#include <string>
#include <vector>

namespace qt {

// Refuses a copy by throwing before anything has been created: first on nesting depth, then by
// walking the original's transform tree with an explicit stack and counting its objects.
void checkCopyLimits(const GameObject& original, std::size_t sceneObjects) {
    // An original at depth 15 may still be copied, giving depth 16; one at depth 16 may not.
    if (original.copyDepth() + 1 > kMaxCopyDepth)
        throw ContentError("copy of \"" + original.name + "\" refused: copies nested " +
                           std::to_string(kMaxCopyDepth) + " deep (does a template copy itself?)");
    // The copy's size, counted without recursion (a tree that copies itself grows deep).
    std::size_t size = 0;
    std::vector<const Transform*> todo{&original.transform()};
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        ++size;
        // Checked at each object, so the walk ends early: with 99,999 objects in the scene, a
        // two-object original throws on its second.
        if (sceneObjects + size > kMaxObjectsForCopies)
            throw ContentError("copy of \"" + original.name +
                               "\" refused: the scene would hold more than " +
                               std::to_string(kMaxObjectsForCopies) + " objects");
        for (const Transform* ch : t->children()) todo.push_back(ch);
    }
}

} // namespace qt
