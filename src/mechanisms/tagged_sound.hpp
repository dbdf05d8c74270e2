// Sounds that levels place on tagged objects, looked up by tag while playing.
#pragma once

#include "platform/audio.hpp"

#include <string_view>

namespace qt {

class Engine;

/// The audio source on the active object tagged `tag` (empty if that object has none).
/// Throws a ContentError when no active object has the tag.
Ref<AudioSource> soundTagged(const Engine& engine, std::string_view tag);

} // namespace qt
