// Bounds on copies made while a scene runs. A template that copies itself (a generator naming its
// own object as what it places) would otherwise grow the scene without end: copies of copies stop
// at a depth, and no copy takes a scene past a number of objects.
#pragma once

#include <cstddef>

namespace qt {

class GameObject;

/// Copies of copies of a loaded object or template, at most.
constexpr int kMaxCopyDepth = 16;
/// Objects a scene may reach through copies (loaded scenes may be larger; they are not copies).
constexpr std::size_t kMaxObjectsForCopies = 100'000;

/// Throws ContentError, naming `original`, when a copy of it would be nested deeper than
/// kMaxCopyDepth or would take a scene of `sceneObjects` objects past kMaxObjectsForCopies.
void checkCopyLimits(const GameObject& original, std::size_t sceneObjects);

} // namespace qt
