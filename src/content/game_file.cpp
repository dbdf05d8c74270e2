// Game file reading.
#include "content/game_file.hpp"

#include "content/content_scan.hpp"
#include "platform/app_services.hpp"
#include "platform/read_file.hpp"

#include <cstring>
#include <fstream>
#include <optional>

namespace qt {

bool isGameFile(const Json& j) {
    return j.is_object() && j.contains("scenes");
}

namespace {
[[noreturn]] void fail(const std::filesystem::path& p, const std::string& where,
                       const std::string& expected, const Json& found) {
    throw LoadError(p.string() + ": " + where + ": expected " + expected + ", found " +
                    describeJson(found));
}

// A scene file's name when it gives none: its file name without ".scene.json" or ".json".
std::string fileStem(const std::filesystem::path& file) {
    std::string stem = file.filename().string();
    for (const char* ext : {".scene.json", ".json"})
        if (stem.size() > std::strlen(ext) && stem.ends_with(ext))
            return stem.substr(0, stem.size() - std::strlen(ext));
    return stem;
}

// The "name" a scene file's JSON gives, else the file's stem.
std::string sceneName(const std::filesystem::path& file, const Json& j) {
    if (j.is_object() && j.contains("name") && j["name"].is_string())
        return j["name"].get<std::string>();
    return fileStem(file);
}

// Reads a scene file only as far as its top-level "name": a build list names every scene, and
// parsing scenes that are not loaded would cost startup their whole size. Stops at the name (the
// content puts it first), at the first fault, or at the end of the top object.
class NameScan final : public nlohmann::json_sax<Json> {
  public:
    std::optional<std::string> name;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& s) override {
        if (depth_ == 1 && atName_) {
            name = s;
            return false; // found: the rest of the file is not read
        }
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t& k) override {
        atName_ = depth_ == 1 && k == "name";
        return true;
    }
    bool end_object() override { return --depth_ > 0; }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return --depth_ > 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool open() {
        if (depth_ == 0 && top_++ > 0) return false;
        if (depth_ == 1 && atName_) return false; // a "name" that is no string
        atName_ = false;
        return ++depth_ <= kMaxJsonDepth;
    }
    bool value() {
        if (depth_ == 1 && atName_) return false; // a "name" that is no string
        return depth_ > 0;
    }
    int depth_ = 0;
    int top_ = 0;
    bool atName_ = false;
};

std::string sceneName(const std::filesystem::path& file) {
    NameScan scan;
    // Only a regular file is opened here: a named pipe in the list would block the open (its load
    // names it as what it is).
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        if (in) Json::sax_parse(in, &scan, nlohmann::detail::input_format_t::json, false);
    }
    if (scan.name) return *scan.name;
    return sceneName(file, Json());
}
} // namespace

GameFile parseGameFile(const Json& j, const std::filesystem::path& path) {
    if (!j.is_object()) fail(path, "/", "a game file object", j);
    GameFile g;
    g.path = path;
    const auto dir = path.parent_path();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "scenes") {
            if (!v.is_array() || v.empty())
                fail(path, "/scenes", "a non-empty list of scene files", v);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string())
                    fail(path, "/scenes/" + std::to_string(i), "a scene file path", v[i]);
                const auto file = dir / v[i].get<std::string>();
                g.scenes.push_back(SceneEntry{sceneName(file), file.string()});
            }
        } else if (k == "pages") {
            if (!v.is_object()) fail(path, "/pages", "an object of addresses", v);
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (!p.value().is_string())
                    fail(path, "/pages/" + p.key(), "an address", p.value());
                g.pages[p.key()] = p.value().get<std::string>();
            }
        } else if (k == "screen") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
                v[0].get<double>() < 1 || v[1].get<double>() < 1 || v[0].get<double>() > 16384 ||
                v[1].get<double>() > 16384)
                fail(path, "/screen", "[width, height] in pixels", v);
            g.screen = Vec2(v[0].get<float>(), v[1].get<float>());
        } else if (k == "qualityLevels") {
            if (!v.is_array()) fail(path, "/qualityLevels", "a list of names", v);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string())
                    fail(path, "/qualityLevels/" + std::to_string(i), "a name", v[i]);
                g.qualityLevels.push_back(v[i].get<std::string>());
            }
        } else if (k == "quality") {
            // Range-checked once the list of levels is known (it may come later in the file).
            if (!v.is_number_integer() || v.get<double>() < 0 || v.get<double>() > 1e6)
                fail(path, "/quality", "a quality index", v);
            g.quality = v.get<int>();
        } else {
            throw LoadError(path.string() + ": /" + k +
                            ": unknown key (a game file has scenes, pages, screen, qualityLevels, "
                            "quality)");
        }
    }
    if (g.scenes.empty()) throw LoadError(path.string() + ": /scenes: a game file needs scenes");
    const std::size_t levels =
        g.qualityLevels.empty() ? AppServices::kDefaultQualityNames.size() : g.qualityLevels.size();
    if (g.quality && std::size_t(*g.quality) >= levels)
        fail(path, "/quality",
             "a quality index from 0 to " + std::to_string(levels - 1) + " (" +
                 std::to_string(levels) + " quality levels)",
             j["quality"]);
    return g;
}

GameFile loadGameFile(const std::filesystem::path& path) {
    return parseGameFile(readJsonFile(path), path);
}

namespace {
GameFile oneSceneGame(const std::filesystem::path& scenePath, std::string name, std::string text) {
    GameFile g;
    g.sceneText = std::make_shared<SceneText>();
    g.sceneText->text = std::move(text);
    g.path = scenePath;
    g.scenes.push_back(SceneEntry{std::move(name), scenePath.string()});
    return g;
}
} // namespace

GameFile loadContent(const std::filesystem::path& path) {
    std::string text;
    if (auto why = readRegularFile(path, text)) throw LoadError(path.string() + ": " + *why);
    // A scene file's document is not built here: its load reads the text an object at a time.
    if (const std::optional<ContentShape> shape = scanContent(text); shape && !shape->gameFile)
        return oneSceneGame(path, shape->name ? *shape->name : fileStem(path), std::move(text));
    // A game file, or a fault its parse names.
    const Json j = parseJsonText(text, path.string());
    if (isGameFile(j)) return parseGameFile(j, path);
    std::string name = sceneName(path, j);
    return oneSceneGame(path, std::move(name), std::move(text));
}

} // namespace qt
