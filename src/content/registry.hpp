// Every component and record type that scene files may name: the one list of every folder's types.
#pragma once

#include "platform/type_registry.hpp"

namespace qt {

/// A fresh registry of the platform's types and every subsystem's, for an app to hand to the
/// engines it makes (EngineConfig::types).
TypeRegistry gameTypes();

} // namespace qt
