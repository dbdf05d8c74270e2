// The flow types that scene files may name.
#pragma once

namespace qt {
class TypeRegistry;
void registerFlowTypes(TypeRegistry& r);
} // namespace qt
