// The mechanisms types that scene files may name.
#pragma once

namespace qt {
class TypeRegistry;
void registerMechanismTypes(TypeRegistry& r);
} // namespace qt
