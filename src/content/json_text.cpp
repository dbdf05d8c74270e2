// JSON file reading with positioned errors.
#include "content/json_text.hpp"

#include <fstream>

namespace qt {

namespace {
// Line and column of byte offset `pos` (1-based), as an editor shows them.
std::pair<std::size_t, std::size_t> lineColumn(const std::string& text, std::size_t pos) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

// Where nesting first goes deeper than the limit, or npos. A plain scan over the text: brackets
// inside strings do not count. (The parser's own depth callback costs a scan of the enclosing list
// at the end of every object, quadratic on long lists, so the depth is checked here instead.)
std::size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}
} // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
    // Refusing deep input first keeps hostile files cheap.
    if (const std::size_t at = tooDeepAt(text); at != std::string::npos) {
        auto [line, col] = lineColumn(text, at);
        throw LoadError(file + ":" + std::to_string(line) + ":" + std::to_string(col) +
                        ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        auto [line, col] = lineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the parser's own explanation, without its exception prefix and position.
        if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
        if (auto p = what.find(": "); what.rfind("syntax error", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        throw LoadError(file + ":" + std::to_string(line) + ":" + std::to_string(col) +
                        ": malformed JSON: " + what);
    } catch (const Json::out_of_range& e) {
        // A number too large for a double ("1e400"): the parser gives no position for it.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError(file + ": malformed JSON: " + what);
    }
}

Json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path.string() + ": cannot read the file");
    // Straight into one string of the file's size: a level's text is held once, not twice.
    std::string text;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) text.reserve(size);
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        text.append(chunk, std::size_t(in.gcount()));
    if (in.bad()) throw LoadError(path.string() + ": cannot read the file");
    return parseJsonText(text, path.string());
}

std::string describeJson(const Json& j) {
    if (j.is_discarded()) return "nothing";
    if (j.is_object()) return j.empty() ? "an empty object" : "an object";
    std::string s = j.dump();
    if (j.is_array() && s.size() > 40) return "a list of " + std::to_string(j.size());
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

} // namespace qt
