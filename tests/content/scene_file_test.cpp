// Scene files: every kind of bad content is one clear message (file, JSON path, expected, found)
// and leaves the running scene as it was.
#include "platform/animator.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"

#include "support/scene_slot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qt;

namespace {

// Supplies the folder, the slot file's name and the good scene to the shared fixture, which owns
// the engine. Tests then put a text in the slot through loadBad and read the message it returns;
// an empty message means that the scene loaded.
class SceneFileTest : public test::SceneSlotTest {
  protected:
    std::string folder() const override { return "qt-scene"; }
    std::string slotFile() const override { return "bad.json"; }
    std::string goodScene() const override { return good; }
    std::string loadBad(const std::string& text) { return loadSlot(text); }
    // The single object A and its size of [2, 2, 2] are what the first test looks for after each
    // refusal. Most bad scenes reuse the id A, so finding the id alone would not prove that the
    // old object survived; the size and the object count do.
    const std::string good = R"({"name": "good", "objects": [
        {"id": "A", "name": "A", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]})";
};

TEST_F(SceneFileTest, BadContentGivesOneClearMessageAndKeepsTheRunningScene) {
    struct Case {
        const char* text;
        const char* message; // a part of the message that names the place and the fault
    } cases[] = {
        {"{\"objects\": [\n  {\"id\": \"A\",, }]}", "bad.json:2:14: malformed JSON"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"id": "A", "components": [{"type": "BoxCollider", "sise": [1,1,1]}]}]})",
         "/objects/0/components/0/sise: unknown field \"sise\" of BoxCollider"},
        {R"({"objects": [{"id": "A"}, {"id": "B", "components": [{"type": "SphereCollider", "radius": "big"}]}]})",
         "/objects/1/components/0/radius: expected a number, found \"big\""},
        {R"({"objects": [{"id": "A", "components": [{"type": "BoxCollider", "size": [1, 2]}]}]})",
         "/objects/0/components/0/size: expected a vector [x, y, z], found [1,2]"},
        {R"({"objects": [{"id": "A"}, {"id": "A"}]})", "/objects/1/id: duplicate id \"A\""},
        {R"({"objects": [{"id": "A", "components": [{"type": "Button", "onClick": [{"target": "@Z", "action": "X"}]}]}]})",
         "/objects/0/components/0/onClick/0/target: dangling reference @Z"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Button", "onClick": [{"target": "@A", "action": "Fly"}]}]}]})",
         "no component of @A has an action \"Fly\""},
        {R"({"objects": [{"id": "A", "layer": 40}]})",
         "/objects/0/layer: expected a layer from 0 to 31"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Dropdown", "value": 3000000000}]}]})",
         "expected a 32-bit integer, found 3000000000"},
        {R"({"objects": [{"id": "A", "components": [{"type": "MeshRenderer", "material": "Gold"}]}]})",
         "no material named \"Gold\""},
        {R"({"objects": [{"id": "A", "position": [0, 1e39, 0]}]})",
         "expected a finite 32-bit float"},
        {R"({"objects": [{"id": "A"}, {"id": "Hero", "components": [{"type": "PlayerAnimation", "animator": "@A"}]}]})",
         "/objects/1/components/0/animator: reference @A: the object has no Animator component"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@A", "open": true}]}]}]})",
         "/objects/0/components/0/possiblePaths/0/open: unknown field \"open\" of WalkPath"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Text", "alignment": "middle"}]}]})",
         "/objects/0/components/0/alignment: expected \"left\", \"center\" or \"right\", found "
         "\"middle\""},
        {R"({"objects": [], "lights": 3})", "/lights: unknown key \"lights\" of a scene"},
        {R"({"$schema": 3, "objects": []})",
         "/$schema: expected a string (the schema's address), found 3"},
        // A near miss names what was meant; common JSON slips are named as such.
        {R"({"objects": [{"id": "A", "components": [{"type": "Walkabel"}]}]})",
         "unknown component type \"Walkabel\" (did you mean \"Walkable\"?)"},
        {R"({"objects": [{"id": "A", "components": [{"type": "Walkable", "movingground": true}]}]})",
         "of Walkable (fields: possiblePaths, previousBlock, isStair, movingGround, isButton, "
         "dontRotate, isLadder, walkPointOffset, stairOffset, ladderOffset) (did you mean "
         "\"movingGround\"?)"},
        {R"({"objects": [{"id": "A", "postion": [0, 0, 0]}]})", "(did you mean \"position\"?)"},
        {R"({"objects": [{"id": "Block1"}, {"id": "A", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@Blok1"}]}]}]})",
         "no object has id \"Blok1\" (did you mean @Block1?)"},
        {"{\"objects\": [\n  {\"id\": \"A\"},\n]}",
         "bad.json:3:1: malformed JSON: syntax error while parsing value - unexpected ']'; "
         "expected '[', '{', or a literal (a "
         "trailing comma at 2:14: remove it)"},
        {"{\"objects\": [\n  {\"id\": \"A\"}\n  {\"id\": \"B\"}]}",
         "bad.json:3:3: malformed JSON: syntax error while parsing array - unexpected '{'; "
         "expected ']' (a missing comma: put one between this and "
         "the item before it)"},
        {R"({"objects": [{"id": "A", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})",
         "unexpected end of input; expected ']'"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nesting deeper than"},
    };
    // The cases share one engine and run in turn, so damage done by one refused load would also
    // show in the cases after it.
    for (const Case& c : cases) {
        const std::string msg = loadBad(c.text);
        // Only a part of the message is matched, so a case pins the place and the fault without
        // fixing the rest of the wording.
        EXPECT_NE(msg.find(c.message), std::string::npos)
            << "got: " << msg << "\nwant: " << c.message;
        // Checked apart from the case's own part, since many of those begin at the JSON path and
        // would pass without the file's name.
        EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
        // The running scene is untouched.
        EXPECT_EQ(engine->activeSceneName(), "good");
        // The pointers are asserted before use, because a lost object or collider would otherwise
        // crash the run instead of failing the test.
        GameObject* a = engine->findById("A");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->getComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(a->getComponent<BoxCollider>()->size, Vec3(2, 2, 2));
        // A count of one shows that no object of the refused scene was left behind, such as the
        // valid A that stands before a faulty B.
        EXPECT_EQ(engine->objects().size(), 1u);
    }
}

// The same kind of text means different things by field: "@Dd" in a target names an object, here
// one that comes later in the file, while "Red" in a material field names an entry of the scene's
// materials. The action must also exist on the target, so Dd carries a Dropdown for SetValue.
TEST_F(SceneFileTest, ReferencesResolveByTheFieldsType) {
    const std::string msg =
        loadBad(R"({"name": "refs", "materials": {"Red": {"color": [1, 0, 0, 1]}},
      "objects": [
        {"id": "Btn", "components": [{"type": "Button", "onClick": [{"target": "@Dd", "action": "SetValue", "arg": 2}]}]},
        {"id": "Dd", "components": [{"type": "Dropdown"}, {"type": "MeshRenderer", "material": "Red"}],
         "children": [{"id": "Kid", "active": false, "position": [0, 1, 0]}]}],
      "templates": [{"id": "T", "components": [{"type": "BoxCollider"}]}]})");
    // Stops here if the load was refused, since the look-ups below would then search the old scene
    // and dereference null.
    ASSERT_EQ(msg, "");
    EXPECT_EQ(engine->activeSceneName(), "refs");
    EXPECT_EQ(engine->findById("A"), nullptr); // the old scene is gone
    GameObject* dd = engine->findById("Dd");
    ASSERT_NE(dd, nullptr);
    // The renderer ends up with the colour that the entry "Red" defines, which shows that the name
    // was resolved to its material.
    EXPECT_EQ(dd->getComponent<MeshRenderer>()->material.color, Color(1, 0, 0, 1));
    // Kid is nested under Dd and inactive, yet the look-up by id still finds it.
    EXPECT_FALSE(engine->findById("Kid")->activeSelf());
    // Templates are not placed: no look-up finds them.
    EXPECT_EQ(engine->findById("T"), nullptr);
    // The template is kept in a list of its own, apart from the placed objects.
    EXPECT_EQ(engine->templates().size(), 1u);
}

TEST_F(SceneFileTest, AnEngineKnowsOnlyTheTypesItWasGiven) {
    // One scene file, two engines: the one given the platform's types alone refuses the game's
    // types (in components and in an animation event's action) while the fixture's loads it.
    TypeRegistry platformOnly;
    // The table is filled before any engine is configured with it, and the game's types are
    // deliberately not added.
    registerPlatformTypes(platformOnly);
    // In the second text Animator is itself a platform type, so the component is accepted and the
    // refusal has to come from the action named inside the clip's event.
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {R"({"objects": [{"id": "A", "components": [{"type": "Walkable"}]}]})",
         "unknown component type \"Walkable\""},
        {R"({"objects": [{"id": "A", "components": [{"type": "Animator", "controller": {
            "clips": {"c": {"length": 1, "events": [{"time": 0.5, "action": "AudioManager.Play", "arg": "x"}]}},
            "states": {"s": {"clip": "c"}}, "initial": "s"}}]}]})",
         "AudioManager.Play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new engine for each case starts with no scene, and it keeps its data in a subfolder of
        // its own.
        Engine narrow{EngineConfig{{1280, 720}, dir / "narrow", 0, platformOnly}};
        ContentLoader narrowLoader;
        // The build list holds one entry, so the load below asks for index 0.
        narrow.setBuildList({SceneEntry{"slot", write(slotFile(), c.text)}}, &narrowLoader);
        std::string err;
        EXPECT_FALSE(narrow.loadSceneNow(0, err));
        EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
        // The same text must load in the fixture's engine, which proves that the refusal came from
        // the missing type and not from a mistake in the text.
        EXPECT_EQ(loadBad(c.text), "");
    }
    // The last case is the one still loaded after the loop, so A now carries the Animator.
    EXPECT_NE(engine->findById("A")->getComponent<Animator>(), nullptr);
}

} // namespace
