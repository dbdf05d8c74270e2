// JSON file reading with positioned errors.
#include "content/json_text.hpp"

#include <fstream>
#include <sstream>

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

struct TooDeep {
    std::size_t line, col;
};
} // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
    try {
        // The callback sees the depth of every value; refusing deep input keeps hostile files
        // cheap.
        Json::parser_callback_t guard = [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) throw TooDeep{0, 0};
            return true;
        };
        return Json::parse(text, guard, true, false);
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
    } catch (const TooDeep&) {
        throw LoadError(file + ": nesting deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels");
    }
}

Json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path.string() + ": cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw LoadError(path.string() + ": cannot read the file");
    return parseJsonText(ss.str(), path.string());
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
