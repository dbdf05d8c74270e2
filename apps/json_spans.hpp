// Where each value of a JSON text sits, byte by byte, so that a command can edit a content file in
// place: what it adds goes in between what is there, and the rest of the text (order, spacing,
// the writer's own line breaks) stays as written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qt::runner {

struct JsonSpan {
    struct Member;
    enum class Kind { Object, Array, String, Other } kind = Kind::Other;
    std::size_t begin = 0, end = 0; // [begin, end): the value's text, brackets and quotes included
    std::string text;               // a string's value, escapes decoded
    std::vector<Member> members;    // an object's, in text order
    std::vector<JsonSpan> items;    // an array's

    /// The member `key` of an object, or nullptr.
    const JsonSpan* member(const std::string& key) const;
};

// Not a std::pair: a pair of a type still being defined does not compile with clang.
struct JsonSpan::Member {
    std::string key;
    JsonSpan value;
};

/// The spans of `text`. Precondition: `text` is one well-formed JSON value (it has been parsed);
/// throws std::runtime_error where it is not.
JsonSpan scanSpans(const std::string& text);

} // namespace qt::runner
