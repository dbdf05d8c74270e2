// Scene loads that read one top-level object at a time: a fault anywhere, the last object
// included, still leaves nothing of the scene; references resolve forward, backward and into
// templates whatever the order of the file's lists; and forms the reader leaves to the whole
// document (materials after the objects that use them) load as before.
#include "navigation/walkable.hpp"
#include "platform/handle.hpp"
#include "platform/render.hpp"

#include "support/scene_slot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qt;

namespace {

class SceneStreamTest : public test::SceneSlotTest {
  protected:
    std::string folder() const override { return "qt-scene-stream"; }
    std::string slotFile() const override { return "row.json"; }
};

// A row of `n` blocks, each with paths to both neighbours: every block names one object before it
// and one after it.
std::string row(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        std::string paths;
        for (int k : {i - 1, i + 1})
            if (k >= 0 && k < n)
                paths += std::string(paths.empty() ? "" : ", ") + R"({"target": "@B)" +
                         std::to_string(k) + "\"}";
        s += std::string(i ? ",\n" : "") + R"({"id": "B)" + std::to_string(i) +
             R"(", "components": [{"type": "Walkable", "possiblePaths": [)" + paths +
             R"(]}, {"type": "BoxCollider"}]})";
    }
    return s;
}

TEST_F(SceneStreamTest, AFaultAnywhereLeavesNothingOfTheScene) {
    const int n = 300;
    const std::string blocks = row(n);
    struct Case {
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"objects": [)" + blocks + R"(, {"id": "Z", "components": [{"type": "Nope"}]}]})",
         "row.json: /objects/300/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [)" + blocks +
             R"(, {"id": "Z", "components": [{"type": "BoxCollider", "size": [1]}]}]})",
         "row.json: /objects/300/components/0/size: expected a vector [x, y, z], found [1]"},
        // Met only once every object exists, long after the first object was built.
        {R"({"objects": [{"id": "F", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@Nowhere"}]}]}, )" +
             blocks + "]}",
         "row.json: /objects/0/components/0/possiblePaths/0/target: dangling reference "
         "@Nowhere: no object has id \"Nowhere\""},
        {R"({"objects": [)" + blocks + R"(, {"id": "B0"}]})",
         "row.json: /objects/300/id: duplicate id \"B0\""},
        {R"({"objects": [)" + blocks + R"(, {"id": "Z", "id": "Y"}]})",
         "duplicate key \"id\" in one object"},
        // The text breaks off after the last object.
        {R"({"objects": [)" + blocks + R"(, {"id": "Z"})", "malformed JSON"},
        // A fault of the first object, behind a break at the end: the break is named, as a
        // parse of the whole file names it first.
        {R"({"objects": [{"id": "A", "layer": 99}, )" + blocks + "}", "malformed JSON"},
        {R"({"objects": [)" + blocks + R"(], "templates": [{"id": "T", "layer": 40}]})",
         "row.json: /templates/0/layer: expected a layer from 0 to 31, found 40"},
        {R"({"objects": [)" + blocks + R"(], "lights": 1})",
         "row.json: /lights: unknown key \"lights\" of a scene"},
    };
    const std::size_t handlesBefore = engine->handles().live();
    for (const Case& c : cases) {
        const std::string msg = loadSlot(c.text);
        EXPECT_NE(msg.find(c.message), std::string::npos)
            << "got: " << msg << "\nwant: " << c.message;
        EXPECT_EQ(engine->activeSceneName(), "good");
        EXPECT_EQ(engine->objects().size(), 1u);
        EXPECT_NE(engine->findById("A"), nullptr);
        // No staged object or component outlives the refused load.
        EXPECT_EQ(engine->handles().live(), handlesBefore) << c.message;
    }
    // The same row without a fault loads.
    ASSERT_EQ(loadSlot(R"({"objects": [)" + blocks + "]}"), "");
    EXPECT_EQ(engine->objects().size(), std::size_t(n));
}

TEST_F(SceneStreamTest, ReferencesResolveWhateverTheOrderOfTheLists) {
    auto target = [&](const char* id, std::size_t path) {
        GameObject* o = engine->findById(id);
        if (!o) return std::string("no object ") + id;
        const auto& paths = o->getComponent<Walkable>()->possiblePaths;
        if (path >= paths.size() || !paths[path].target) return std::string("no target");
        return paths[path].target->gameObject().id;
    };
    // Templates first in the file, objects naming a template and each other both ways, a template
    // naming an object.
    const char* scene = R"({"templates": [{"id": "T", "components": [
            {"type": "Walkable", "possiblePaths": [{"target": "@Last"}]}]}],
        "name": "order",
        "objects": [
          {"id": "First", "components": [{"type": "Walkable", "possiblePaths": [
              {"target": "@Last"}, {"target": "@T"}, {"target": "@Kid"}]}]},
          {"id": "Last", "components": [{"type": "Walkable", "possiblePaths": [
              {"target": "@First", "active": false}]}],
           "children": [{"id": "Kid", "components": [{"type": "Walkable", "possiblePaths": [
              {"target": "@Last"}]}]}]}]})";
    std::vector<std::string> announced;
    engine->onSceneLoaded = [&](const std::string&, int) {
        for (std::string_view id : loader.lastIds()) announced.emplace_back(id);
    };
    ASSERT_EQ(loadSlot(scene), "");
    EXPECT_EQ(engine->activeSceneName(), "order");
    EXPECT_EQ(target("First", 0), "Last");
    EXPECT_EQ(target("First", 1), "T");
    EXPECT_EQ(target("First", 2), "Kid");
    EXPECT_EQ(target("Last", 0), "First");
    EXPECT_FALSE(engine->findById("Last")->getComponent<Walkable>()->possiblePaths[0].active);
    EXPECT_EQ(target("Kid", 0), "Last");
    // Objects are made before templates, as the file's order would not have it.
    const std::vector<GameObject*> placed = engine->objects();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0]->id, "First");
    ASSERT_EQ(engine->templates().size(), 1u);
    const auto& tpaths = engine->templates()[0]->getComponent<Walkable>()->possiblePaths;
    ASSERT_EQ(tpaths.size(), 1u);
    EXPECT_EQ(tpaths[0].target->gameObject().id, "Last");
    // Only placed objects count as the scene's ids; the loader keeps them no longer than the
    // announcement.
    EXPECT_EQ(announced, (std::vector<std::string>{"First", "Kid", "Last"}));
    EXPECT_TRUE(loader.lastIds().empty());
}

TEST_F(SceneStreamTest, MaterialsAfterTheObjectsThatUseThemStillLoad) {
    const std::string objects = R"("objects": [{"id": "M", "components": [
        {"type": "MeshRenderer", "material": "Gold"}, {"type": "BoxCollider"}]}])";
    const std::string gold = R"("materials": {"Gold": {"color": [1, 0.5, 0, 1]}})";
    ASSERT_EQ(loadSlot("{" + gold + ", " + objects + "}"), "");
    const std::size_t handles = engine->handles().live();
    ASSERT_EQ(loadSlot("{" + objects + ", " + gold + "}"), "");
    EXPECT_EQ(engine->findById("M")->getComponent<MeshRenderer>()->material.color,
              Color(1, 0.5f, 0, 1));
    // Built from the whole document after the first try: nothing of that try is left.
    EXPECT_EQ(engine->handles().live(), handles);
    EXPECT_NE(loadSlot(R"({"objects": [{"id": "M", "components": [
        {"type": "MeshRenderer", "material": "Gold"}]}],
        "materials": {"Lead": {"color": [1, 1, 1, 1]}}})")
                  .find("/objects/0/components/0/material: no material named \"Gold\""),
              std::string::npos);
}

} // namespace
