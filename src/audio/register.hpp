// The audio types that scene files may name.
#pragma once

namespace qt {
class TypeRegistry;
void registerAudioTypes(TypeRegistry& r);
} // namespace qt
