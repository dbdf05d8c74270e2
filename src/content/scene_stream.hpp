// Building a scene from its text one top-level object at a time, so that a load never holds the
// whole document: each object of "objects" (and of "templates") is parsed, staged with its
// components and fields, and dropped before the next is read. Field values that name objects wait
// as text until every object exists.
#pragma once

#include "content/scene_build.hpp"

#include <string>

namespace qt::scene {

/// Stage the scene in `text` into `engine`. False, with nothing of it left staged, when the text
/// has any fault or a form this reader leaves to the whole document (materials after the objects
/// that use them): the caller then builds from the document, which names the fault. `wantIds`
/// fills `out.placedIds`.
bool streamScene(Engine& engine, const std::string& text, const std::string& file,
                 const std::string& fallbackName, bool wantIds, StagedScene& out);

} // namespace qt::scene
