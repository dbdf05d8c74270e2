// The scripting types that scene files may name.
#pragma once

namespace qt {
class TypeRegistry;
void registerScriptingTypes(TypeRegistry& r);
} // namespace qt
