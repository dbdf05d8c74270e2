// What `quarterturn check` finds in a level: each finding names the file, the line, the object
// (id and name), a stable code, what is wrong and a one-line fix. Errors are mistakes that make
// a level misbehave without a word; warnings are what is most likely one.
#pragma once

#include "platform/engine.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace qt::check {

enum class Severity { Error, Warning };

struct Finding {
    std::string file;
    int line = 0; // 0: the file as a whole
    std::string id, name;
    std::string code; // stable: scripts and tests match it
    Severity severity = Severity::Error;
    std::string message;
    std::string fix;
};

/// Where the objects of one scene file stand in its text, so a finding can name a line.
class SceneLines {
  public:
    SceneLines(std::string file, std::string text);
    /// The line of the object's "id" (or, without an id, of its "name"); 0 when not found.
    int lineOf(const GameObject& o) const;
    const std::string& file() const { return file_; }

  private:
    std::string file_, text_;
};

/// The findings of one scene, made as the rules go.
class Findings {
  public:
    explicit Findings(const SceneLines& lines) : lines_(lines) {}
    void add(const GameObject& o, Severity s, std::string code, std::string message,
             std::string fix);
    /// A finding about the file as a whole (no object).
    void addFile(Severity s, std::string code, std::string message, std::string fix);
    std::vector<Finding>& all() { return all_; }

  private:
    const SceneLines& lines_;
    std::vector<Finding> all_;
};

/// "FILE:LINE: error CODE: @id "name": message; fix: ..." or one JSON object a line.
void printFinding(const Finding& f, bool json, std::ostream& out);
/// 2 with an error, 1 with a warning under `strict`, else 0.
int exitCodeOf(const std::vector<Finding>& findings, bool strict);

} // namespace qt::check
