// "Did you mean": the known names closest to a name that matched none, for the messages that
// report unknown types, fields, commands, object ids and keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qt {

/// Edit distance between `a` and `b`: insertions, deletions, substitutions and swaps of two
/// neighbouring letters count 2 each, a difference of case alone 1 (so "movingground" is nearer
/// to "movingGround" than to any other spelling).
int nameDistance(std::string_view a, std::string_view b);

/// The names of `known` nearest to `word`, nearest first (at most `most`; ties in the order of
/// `known`), or none when even the nearest is too far off to read as a slip of the hand. `word`
/// itself is never offered.
std::vector<std::string> closestNames(std::string_view word, const std::vector<std::string>& known,
                                      std::size_t most = 3);

/// " (did you mean "a" or "b"?)", the names quoted as `quote` gives (none, '"', or a prefix such
/// as '@'), or "" when no name is close.
std::string didYouMean(std::string_view word, const std::vector<std::string>& known,
                       std::string_view before = "\"", std::string_view after = "\"");

} // namespace qt
