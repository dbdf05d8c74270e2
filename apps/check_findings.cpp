// Findings: their place in the file and how they print.
#include "check_findings.hpp"

#include "platform/reflect_json.hpp"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace qt::check {

// Turns rule results into located, printable findings. SceneLines holds the raw text of one scene
// file, and Findings asks it for a line each time a rule adds something about an object, so a
// finding is complete once stored. Printing and the exit code then work from the stored list alone
// and need neither the engine nor the text.
SceneLines::SceneLines(std::string file, std::string text)
    : file_(std::move(file)), text_(std::move(text)) {}

namespace {
int lineAt(const std::string& text, std::size_t pos) {
    return 1 + int(std::count(text.begin(), text.begin() + long(pos), '\n'));
}

// The offset of `"key": "value"` in the text (any spacing), or npos.
std::size_t findPair(const std::string& text, const std::string& key, const std::string& value) {
    const std::string quotedKey = "\"" + key + "\"";
    // Dumping through Json escapes the value as a JSON string, so a name holding a quote can match
    // its escaped form in the file.
    const std::string quotedValue = Json(value).dump();
    for (std::size_t at = text.find(quotedKey); at != std::string::npos;
         at = text.find(quotedKey, at + 1)) {
        std::size_t i = at + quotedKey.size();
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // The quoted word was a value or another key's text, not this key, so the search goes on
        // from the next character.
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // The closing quote is part of the comparison, so "door" does not match "door2".
        if (text.compare(i, quotedValue.size(), quotedValue) == 0) return at;
    }
    return std::string::npos;
}
} // namespace

int SceneLines::lineOf(const GameObject& o) const {
    std::size_t at = std::string::npos;
    if (!o.id.empty()) at = findPair(text_, "id", o.id);
    // The name is also tried when an id is set but not found in the text. Where objects share a
    // name, the first in the file gives the line.
    if (at == std::string::npos) at = findPair(text_, "name", o.name);
    return at == std::string::npos ? 0 : lineAt(text_, at);
}

void Findings::add(const GameObject& o, Severity s, std::string code, std::string message,
                   std::string fix) {
    all_.push_back(Finding{lines_.file(), lines_.lineOf(o), o.id, o.name, std::move(code), s,
                           std::move(message), std::move(fix)});
}

void Findings::addFile(Severity s, std::string code, std::string message, std::string fix) {
    all_.push_back(
        Finding{lines_.file(), 0, "", "", std::move(code), s, std::move(message), std::move(fix)});
}

void printFinding(const Finding& f, bool json, std::ostream& out) {
    const char* level = f.severity == Severity::Error ? "error" : "warning";
    if (json) {
        Json j{{"file", f.file}, {"line", f.line},    {"id", f.id},           {"name", f.name},
               {"code", f.code}, {"severity", level}, {"message", f.message}, {"fix", f.fix}};
        out << j.dump() << '\n';
        return;
    }
    out << f.file;
    if (f.line > 0) out << ':' << f.line;
    out << ": " << level << ' ' << f.code << ": ";
    if (!f.id.empty())
        out << '@' << f.id << " \"" << f.name << "\": ";
    else if (!f.name.empty())
        out << '"' << f.name << "\": ";
    out << f.message;
    if (!f.fix.empty()) out << "; fix: " << f.fix;
    out << '\n';
}

int exitCodeOf(const std::vector<Finding>& findings, bool strict) {
    bool warning = false;
    for (const Finding& f : findings) {
        // One error settles the code, whatever else is listed; warnings have to wait for the end
        // of the list. No findings give 0.
        if (f.severity == Severity::Error) return 2;
        warning = true;
    }
    return strict && warning ? 1 : 0;
}

} // namespace qt::check
