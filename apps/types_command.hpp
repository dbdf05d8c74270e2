// `quarterturn types`: the reference of every type a scene file may name, from the one reflection
// table (fields with their type and default, public actions, the declaring header), as text or
// as Markdown.
#pragma once

#include <iosfwd>

namespace qt::types {

/// Print the reference; `markdown` gives the form kept in docs/TYPES.md. Returns the exit code.
int printTypes(bool markdown, std::ostream& out);

} // namespace qt::types
