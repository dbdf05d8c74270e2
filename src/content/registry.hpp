// Every component and record type that scene files may name, registered once per process.
#pragma once

namespace qt {

/// Register the platform's types and every subsystem's (idempotent).
void registerAllTypes();

} // namespace qt
