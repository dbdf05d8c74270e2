// Content scans over parser events: no document is built.
#include "content/content_scan.hpp"

#include "platform/read_file.hpp"

#include <vector>

namespace qt {

// Runs the JSON parser over content text and gathers a few facts from its events. One reader notes
// the top-level name and whether "scenes" is present, and the other keeps a stack of frames to
// tell an object's id from other strings. The entry points use a reader's result only after the
// whole scan has succeeded.
bool checkedScan(const std::string& text, CheckedSax& sax) {
    // The true makes the parser consume all the text, so anything but whitespace after the top
    // value fails. The false makes comments a syntax error.
    return Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true, false);
}

namespace {

class ShapeScan final : public CheckedSax {
  public:
    ContentShape shape;

  private:
    bool opened(bool) override {
        atName_ = false;
        return true;
    }
    bool keyed(const std::string& k) override {
        // Keys occur only in objects, so depth 1 means the top-level object. A "scenes" or "name"
        // further down is ignored.
        if (depth() == 1) {
            atName_ = k == "name";
            if (k == "scenes") shape.gameFile = true;
        }
        return true;
    }
    bool value(const std::string* text) override {
        if (depth() == 1 && atName_ && text) shape.name = *text;
        atName_ = false;
        return true;
    }
    bool atName_ = false;
};

// Which lists hold objects: the scene's "objects" and "templates", and each object's "children".
class IdScan final : public CheckedSax {
  public:
    std::set<std::string> ids;

  private:
    enum class Kind { Scene, List, Object, Other };
    struct Frame {
        Kind kind;
        std::string key; // the key whose value comes next (objects only)
    };
    bool opened(bool object) override {
        // Whatever is not matched below still gets a frame, so that closing() pops one for each
        // push. Nothing under an Other frame can become an Object, which keeps an "id" inside a
        // component out of the set.
        Kind kind = Kind::Other;
        if (frames_.empty()) {
            if (object) kind = Kind::Scene;
        } else {
            const Frame& parent = frames_.back();
            // For {"objects": [{"id": "a", "children": [{"id": "b"}]}]} the kinds run Scene, List,
            // Object, List, Object, and both a and b are collected.
            if (parent.kind == Kind::Scene && !object &&
                (parent.key == "objects" || parent.key == "templates"))
                kind = Kind::List;
            else if (parent.kind == Kind::List && object)
                kind = Kind::Object;
            else if (parent.kind == Kind::Object && !object && parent.key == "children")
                kind = Kind::List;
        }
        frames_.push_back(Frame{kind, {}});
        return true;
    }
    bool keyed(const std::string& k) override {
        frames_.back().key = k;
        return true;
    }
    bool value(const std::string* text) override {
        if (text && !frames_.empty() && frames_.back().kind == Kind::Object &&
            frames_.back().key == "id")
            ids.insert(*text);
        return true;
    }
    void closing() override { frames_.pop_back(); }
    std::vector<Frame> frames_;
};

} // namespace

std::optional<ContentShape> scanContent(const std::string& text) {
    ShapeScan scan;
    if (!checkedScan(text, scan)) return std::nullopt;
    return scan.shape;
}

bool addSceneFileIds(const std::filesystem::path& path, std::set<std::string>& ids) {
    std::string text;
    if (readRegularFile(path, text)) return false;
    IdScan scan;
    if (!checkedScan(text, scan)) return false;
    // Merging last leaves the caller's set untouched on failure. Ids it already holds are not
    // added twice.
    ids.merge(scan.ids);
    return true;
}

} // namespace qt
