// `quarterturn types`: the reference of every type a scene file may name, from the one reflection
// table (fields with their kind, default and description, public actions, the declaring header),
// as text or as Markdown, with the names a game gives its meshes, sounds and materials; or a JSON
// Schema of scene files for an editor.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace qt::types {

enum class Form { Text, Markdown, JsonSchema };

struct Options {
    Form form = Form::Text;
    /// A game (or scene) file whose sound clips and materials are listed too.
    std::optional<std::filesystem::path> game;
};

/// Print the reference; Markdown gives the form kept in docs/TYPES.md. Returns the exit code
/// (2 when the game file does not load, said on `err`).
int printTypes(const Options& options, std::ostream& out, std::ostream& err);

} // namespace qt::types
