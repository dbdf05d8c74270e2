// The navigation types that scene files may name.
#pragma once

namespace qt {
class TypeRegistry;
void registerNavigationTypes(TypeRegistry& r);
} // namespace qt
