// Reading JSON files for content: malformed text is reported with line and column, and nesting
// deeper than a scene can need is refused before it costs anything.
#pragma once

#include "platform/reflect_json.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace qt {

/// A content file could not be loaded: the message names the file, the place and what was expected.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr int kMaxJsonDepth = 64;

/// Parse `text` (named `file` in messages). Throws LoadError.
Json parseJsonText(const std::string& text, const std::string& file);
/// Read and parse a file. Throws LoadError (unreadable file, malformed JSON).
Json readJsonFile(const std::filesystem::path& path);
/// A short form of a JSON value for messages: `"fast"`, `[1,2]`, `an object`.
std::string describeJson(const Json& j);

} // namespace qt
