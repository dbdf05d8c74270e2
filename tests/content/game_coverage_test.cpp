// The bundled game shows every behaviour of the game folders in use: each type a scene file may
// name from src/navigation, src/mechanisms, src/flow, src/audio and src/scripting (a record too,
// when a listed scene fills a field of its type) appears in a scene that content/game.json lists.
// The two test tools (the debug script and the level generator) are left out. The failure lists
// every type no listed scene uses. Types the game does not show yet are listed by name below, so
// that the test still catches any other type that drops out; take a type off the list once a
// level uses it.
#include "content/game_file.hpp"
#include "content/registry.hpp"
#include "platform/reflect.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace qt::test {
namespace {

const TypeRegistry& types() {
    static const TypeRegistry r = gameTypes();
    return r;
}

const TypeInfo* recordOf(const FieldInfo& f) {
    std::string name = f.typeName;
    if (name.rfind("list of ", 0) == 0) name = name.substr(8);
    const TypeInfo* t = types().find(name);
    return t && t->isRecord ? t : nullptr;
}

/// The records that the filled fields of one value of `type` hold, nested ones too.
void recordsIn(const TypeInfo& type, const Json& value, std::set<std::string>& used) {
    for (const FieldInfo& f : type.fields) {
        const TypeInfo* record = recordOf(f);
        if (!record || !value.contains(f.name)) continue;
        const Json& v = value[f.name];
        for (const Json& item : v.is_array() ? v : Json::array({v})) {
            if (!item.is_object() || item.empty()) continue;
            used.insert(record->name);
            recordsIn(*record, item, used);
        }
    }
}

void typesIn(const Json& object, std::set<std::string>& used) {
    for (const Json& c : object.value("components", Json::array())) {
        const std::string name = c.value("type", "");
        used.insert(name);
        if (const TypeInfo* t = types().find(name)) recordsIn(*t, c, used);
    }
    for (const Json& child : object.value("children", Json::array())) typesIn(child, used);
}

TEST(GameCoverage, EveryGameTypeIsUsedInAListedScene) {
    const GameFile game = loadGameFile(std::filesystem::path(QT_SOURCE_DIR) / "content/game.json");
    std::set<std::string> used;
    for (const SceneEntry& s : game.scenes) {
        std::ifstream f(s.path);
        ASSERT_TRUE(f) << s.path;
        const Json scene = Json::parse(f);
        for (const Json& o : scene.at("objects")) typesIn(o, used);
    }
    const std::set<std::string> tools = {"DebugScript", "LevelGenerator"};
    // Types the game does not show yet, each a known gap named here so that a type added later
    // and left out of every level still fails. None is left: every game type is in use.
    const std::set<std::string> notYet = {};
    std::string unused;
    for (const TypeInfo* type : types().types()) {
        const TypeInfo& t = *type;
        const std::string& name = t.name;
        bool gameFolder = false;
        for (const char* folder : {"navigation/", "mechanisms/", "flow/", "audio/", "scripting/"})
            gameFolder = gameFolder || t.source.rfind(std::string("src/") + folder, 0) == 0;
        if (!gameFolder || tools.count(name)) continue;
        if (!notYet.count(name) && !used.count(name)) unused += " " + name;
    }
    EXPECT_EQ(unused, "") << "types no scene of content/game.json uses:" << unused;
}

} // namespace
} // namespace qt::test
