// JSON file reading with positioned errors.
#include "content/json_text.hpp"

#include "platform/read_file.hpp"

#include <cctype>
#include <optional>
#include <unordered_set>
#include <vector>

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

// A fault the parser itself lets pass: where it is and what it is.
struct ShapeFault {
    std::size_t at;
    std::string message;
};

// The text of the JSON string literal starting at the quote `open` and ending at the quote
// `close`, escapes decoded (a key spelled "\u0069d" is the key "id").
std::string keyText(const std::string& text, std::size_t open, std::size_t close) {
    const std::string raw = text.substr(open + 1, close - open - 1);
    if (raw.find('\\') == std::string::npos) return raw;
    try {
        return Json::parse(text.substr(open, close - open + 1)).get<std::string>();
    } catch (const Json::exception&) {
        return raw; // malformed: the parser reports it
    }
}

// One linear scan over the text for what the parser accepts but a content file must not hold:
// nesting deeper than the limit, and a key given twice in one object (the parser keeps the last
// silently). Brackets and keys inside strings do not count. (The parser's own callback could see
// both, but it scans the enclosing list at the end of every object: quadratic on long lists.)
std::optional<ShapeFault> shapeFault(const std::string& text) {
    struct Open {
        bool object;
        bool wantKey;
        std::unordered_set<std::string> keys;
    };
    std::vector<Open> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (i >= text.size()) return std::nullopt; // unterminated: the parser reports it
            if (!open.empty() && open.back().object && open.back().wantKey) {
                open.back().wantKey = false;
                std::string key = keyText(text, start, i);
                if (!open.back().keys.insert(key).second)
                    return ShapeFault{start, "duplicate key \"" + key + "\" in one object"};
            }
        } else if (c == '[' || c == '{') {
            if (int(open.size()) >= kMaxJsonDepth)
                return ShapeFault{i, "nesting deeper than " + std::to_string(kMaxJsonDepth) +
                                         " levels"};
            open.push_back(Open{c == '{', c == '{', {}});
        } else if (c == ']' || c == '}') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().object) {
            open.back().wantKey = true;
        }
    }
    return std::nullopt;
}
// The usual slips behind a syntax error, named as such: a comma after the last item of a list or
// object, and a comma left out between two items. `at` is the offset of the offending token's
// last byte, as the parser reports it.
std::string commaHint(const std::string& text, std::size_t at, const std::string& what) {
    if (at >= text.size()) return "";
    const char c = text[at];
    if ((c == ']' || c == '}') &&
        what.find("unexpected '" + std::string(1, c) + "'") != std::string::npos) {
        std::size_t i = at;
        while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
        if (i > 0 && text[i - 1] == ',') {
            auto [line, col] = lineColumn(text, i - 1);
            return " (a trailing comma at " + std::to_string(line) + ":" + std::to_string(col) +
                   ": remove it)";
        }
    }
    if (what.find("end of input") != std::string::npos) return ""; // a missing bracket instead
    if (what.find("; expected ']'") != std::string::npos ||
        what.find("; expected '}'") != std::string::npos)
        return " (a missing comma: put one between this and the item before it)";
    return "";
}
} // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
    // Refusing deep input first keeps hostile files cheap.
    if (const auto fault = shapeFault(text)) {
        auto [line, col] = lineColumn(text, fault->at);
        throw LoadError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                        fault->message);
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
                        ": malformed JSON: " + what +
                        commaHint(text, e.byte > 0 ? e.byte - 1 : 0, what));
    } catch (const Json::out_of_range& e) {
        // A number too large for a double ("1e400"): the parser gives no position for it.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError(file + ": malformed JSON: " + what);
    }
}

Json readJsonFile(const std::filesystem::path& path) {
    std::string text;
    if (auto why = readRegularFile(path, text)) throw LoadError(path.string() + ": " + *why);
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
