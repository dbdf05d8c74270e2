// What a content file says, read without building its document: whether it is a game file and the
// scene name it gives (to load content), and the ids a scene file gives its objects (to check a
// script). A scan fails wherever parsing the file would: malformed JSON, nesting deeper than
// kMaxJsonDepth, a key given twice in one object.
#pragma once

#include "content/json_shape.hpp"
#include "platform/json_decl.hpp"
#include "platform/reflect_decl.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace qt {

/// A SAX reader that applies the content checks and hands each event on to a subclass.
class CheckedSax : public nlohmann::json_sax<Json> {
  public:
    bool null() override { return value(nullptr); }
    bool boolean(bool) override { return value(nullptr); }
    bool number_integer(number_integer_t) override { return value(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return value(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return value(nullptr); }
    bool string(string_t& s) override { return value(&s); }
    bool binary(binary_t&) override { return value(nullptr); }
    bool start_object(std::size_t) override { return shape_.open() && opened(true); }
    bool key(string_t& k) override { return shape_.key(k) && keyed(k); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return shape_.open() && opened(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  protected:
    /// A list or object opened; depth() already counts it.
    virtual bool opened(bool /*object*/) { return true; }
    virtual bool keyed(const std::string& /*key*/) { return true; }
    /// A value that is neither list nor object; `text` for a string, else nullptr.
    virtual bool value(const std::string* /*text*/) { return true; }
    /// The innermost list or object closes; depth() still counts it.
    virtual void closing() {}
    std::size_t depth() const { return shape_.depth(); }

  private:
    bool close() {
        closing();
        shape_.close();
        return true;
    }
    ShapeCheck shape_;
};

/// Scan `text` with `sax`: true when it parses as content.
bool checkedScan(const std::string& text, CheckedSax& sax);

struct ContentShape {
    bool gameFile = false;           // a top-level object with "scenes"
    std::optional<std::string> name; // the top-level "name", when it is a string
};

/// What `text` is, or nothing when it does not parse as content (parsing it says why).
std::optional<ContentShape> scanContent(const std::string& text);

/// Add the ids of the objects a scene file places or keeps as templates, children included. Adds
/// nothing and returns false when the file cannot be read or parsed.
bool addSceneFileIds(const std::filesystem::path& path, std::set<std::string>& ids);

} // namespace qt
