// Content animation against real scene files: load-time validation of controllers, transitions on
// bools, floats and triggers, events that jump states, clips that let go of what they moved,
// template copies and missing track paths.
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/animation_controller.hpp"
#include "platform/animator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace qt;

namespace {

// Drives animation controllers through the real content path: a test writes a small scene to a
// temporary directory, loads it into an engine set up with the game's component types, and steps
// quarter-second frames. SetUp puts the scene's path in the build list, but the file itself is
// written by load(), so load() has to succeed before animator(), state() or a lookup by id is
// used. The tests then set parameters on the Animator of object "A" and check the state name, the
// trigger counts and the transforms of A and its child C.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qt-anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir, 0, gameTypes()});
        engine->setBuildList({SceneEntry{"s", (dir / "s.json").string()}}, &loader);
    }
    void TearDown() override {
        // The engine goes first, while the loader it holds by address and the directory it was
        // configured with still exist.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// Load a scene whose object "A" carries an Animator with `controller` (and `extra` objects);
    /// returns the load error ("" when it loaded).
    std::string load(const std::string& controller, const std::string& extra = "") {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before loadSceneNow reads it.
        std::ofstream(dir / "s.json") << R"({"name": "s", "objects": [{"id": "A", "name": "A",
            "components": [{"type": "Animator", "controller": )"
                                      << controller << R"(}],
            "children": [{"id": "C", "name": "C"}]})"
                                      << extra << "]}";
        std::string err;
        return engine->loadSceneNow(0, err) ? "" : err;
    }
    // Dereferences both lookups unchecked, so the scene must be loaded and the object must carry
    // an Animator.
    Animator& animator(const char* id = "A") {
        return *engine->findById(id)->getComponent<Animator>();
    }
    // Needs a controller as well: a scene that says "controller": null leaves the pointer null.
    std::string state(const char* id = "A") { return animator(id).controller->stateName(); }
    // A quarter second is exact in binary, so clip times such as 0.5 and 0.75 are hit exactly. The
    // first frame in a state plays its clip at 0, so n frames after a load reach (n - 1) * 0.25 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(0.25f);
    }
    // Takes the lines out of the engine's log, so a second call returns only what was logged in
    // between.
    std::vector<std::string> logs() {
        std::vector<std::string> out;
        for (auto& l : engine->log().take()) out.push_back(l.text);
        return out;
    }

    std::filesystem::path dir;
    ContentLoader loader;
    std::unique_ptr<Engine> engine;
};

// The cases share one engine, so a refused load must also leave it able to try the next scene.
TEST_F(AnimationTest, MalformedControllersFailTheLoadNamingThePlace) {
    // load() writes A as the first object and the Animator as its first component, hence the two
    // zeros.
    const std::string at = "/objects/0/components/0/controller";
    struct Case {
        const char* controller;
        std::string message;
    } cases[] = {
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})",
         at + "/transitions/0/to: no state named \"B\""},
        {R"({"states": {"A": {}, "B": {}}, "transitions": [{"from": "A", "to": "B"}]})",
         at + "/transitions/0: a transition needs a condition"},
        {R"({"states": {"A": {}, "B": {}}, "transitions": [{"from": "A", "to": "B", "float": "f"}]})",
         at + "/transitions/0: a \"float\" condition needs \"greater\" or \"less\""},
        {R"({"states": {"A": {"clip": "nope"}}})", at + "/states/A/clip: no clip named \"nope\""},
        {R"({"states": {"A": {}}, "initial": "Z"})", at + "/initial: no state named \"Z\""},
        {R"({"states": {}})", at + "/states: expected states by name"},
        {R"({"states": {"A": {}}, "clips": {"c": {"tracks": [{"property": "localPosition",
            "keys": [[1, [0,0,0]], [1, [1,1,1]]]}]}}})",
         at + "/clips/c/tracks/0/keys/1/0: key times must increase"},
        {R"({"states": {"A": {}}, "clips": {"c": {"tracks": [{"property": "position",
            "keys": [[0, [0,0,0]]]}]}}})",
         at + "/clips/c/tracks/0/property: expected \"localPosition\""},
        {R"({"states": {"A": {}}, "clips": {"c": {"tracks": [{"path": "C//D",
            "property": "localScale", "keys": [[0, [0,0,0]]]}]}}})",
         at + "/clips/c/tracks/0/path: expected a path of child names"},
        {R"({"states": {"A": {}}, "clips": {"c": {"events": [{"time": 1, "action": "Nope.Go"}]}}})",
         at + "/clips/c/events/0/action: no component type has a public action \"Nope.Go\""},
        {R"({"states": {"A": {}}, "clips": {"c": {"events": [{"time": 1,
            "action": "Animator.SetTrigger", "arg": 3}]}}})",
         at + "/clips/c/events/0/arg: expected a string"},
        {R"({"states": {"A": {}}, "clips": {"c": {"length": 1, "events": [{"time": 2,
            "action": "Animator.SetTrigger", "arg": "x"}]}}})",
         at + "/clips/c/length: the clip's keys and events reach 2 s, past its length"},
        {R"({"states": {"A": {}}, "clips": {"c": {"loop": true}}})",
         at + "/clips/c/loop: a looping clip needs a length above 0"},
        {R"({"states": {"A": {"speed": 1, "clipp": "c"}}})",
         at + "/states/A/clipp: unknown key \"clipp\" of a state"},
    };
    for (const Case& c : cases) {
        // The message is searched for inside the error, which leaves room for other text around
        // it, such as the file's name.
        const std::string err = load(c.controller);
        EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err;
    }
    // A null controller is valid content: the load succeeds after the refusals above and the
    // Animator simply has none.
    EXPECT_EQ(load("null"), "");
    EXPECT_EQ(animator().controller, nullptr);
}

// Walks one controller through its condition kinds. A transition fires when its conditions hold
// together, and this trace takes at most one transition per frame.
TEST_F(AnimationTest, BoolFloatAndTriggerConditionsAllHaveToHold) {
    ASSERT_EQ(load(R"({"initial": "A", "states": {"A": {}, "B": {}, "C": {}, "Stop": {}},
        "transitions": [
          {"from": "A", "to": "B", "float": "Blend", "greater": 0.5, "less": 2},
          {"from": "B", "to": "C", "trigger": "go", "bool": "ready"},
          {"from": "*", "to": "Stop", "bool": "halt", "equals": true},
          {"from": "Stop", "to": "A", "bool": "halt", "equals": false}]})"),
              "");
    Animator& a = animator();
    EXPECT_EQ(state(), "A");
    frames(1);
    a.setFloat("Blend", 0.5f); // strict: 0.5 is not above 0.5
    frames(1);
    EXPECT_EQ(state(), "A");
    // 3 passes "greater": 0.5 but fails "less": 2, so one bound alone is not enough; the 1 set
    // below lies between them.
    a.setFloat("Blend", 3);
    frames(1);
    EXPECT_EQ(state(), "A");
    a.setFloat("Blend", 1);
    frames(1);
    EXPECT_EQ(state(), "B");

    // The trigger waits, unconsumed, until the bool joins it.
    a.setTrigger("go");
    frames(2);
    EXPECT_EQ(state(), "B");
    EXPECT_TRUE(a.triggerPending("go"));
    a.setBool("ready", true);
    frames(1);
    // Both conditions hold now, so the transition fires and uses up the trigger.
    EXPECT_EQ(state(), "C");
    EXPECT_FALSE(a.triggerPending("go"));

    // "*" reaches Stop from anywhere but does not re-enter Stop while it holds.
    a.setBool("halt", true);
    frames(1);
    EXPECT_EQ(state(), "Stop");
    // The frame that entered Stop left its time at 0, so three more make 3 * 0.25 = 0.75 s.
    // Entering Stop again through "*" would have reset that time.
    frames(3);
    EXPECT_EQ(state(), "Stop");
    EXPECT_FLOAT_EQ(float(a.controller->stateTime()), 0.75f);
    a.setBool("halt", false);
    frames(1);
    EXPECT_EQ(state(), "A"); // and then on to B, as Blend still says
    // Blend is still 1, so A leads to B again. It stops there although "ready" is still true,
    // because "go" was consumed earlier.
    frames(1);
    EXPECT_EQ(state(), "B");
}

// Three events share the time 0.5 and run in the order written; the middle one changes the state.
// With no "initial" given, the controller starts in Run, the first state listed, even though Other
// comes first by name.
TEST_F(AnimationTest, AnEventThatJumpsStatesEndsTheOldClipsEvents) {
    ASSERT_EQ(load(R"({"states": {"Run": {"clip": "run"}, "Other": {"clip": "other"}},
        "clips": {
          "run": {"length": 2, "events": [
            {"time": 0.5, "action": "Animator.SetTrigger", "arg": "first"},
            {"time": 0.5, "action": "Play", "arg": "Other"},
            {"time": 0.5, "action": "Animator.SetTrigger", "arg": "never"}]},
          "other": {"tracks": [{"path": "C", "property": "localPosition",
            "keys": [[0, [1, 2, 3]], [1, [3, 2, 1]]]}],
            "events": [{"time": 0, "action": "SetTrigger", "arg": "entered"}]}}})"),
              "");
    Animator& a = animator();
    frames(2); // 0, then 0.25
    EXPECT_EQ(a.triggerCount("first"), 0);
    frames(1); // 0.5: first, then the jump
    EXPECT_EQ(state(), "Other");
    EXPECT_EQ(a.triggerCount("first"), 1);
    // The third event was due at the same moment, but the jump ended its clip before its turn
    // came.
    EXPECT_EQ(a.triggerCount("never"), 0);
    // The new clip starts within the frame of the jump: its event at time 0 has fired and its
    // first pose is already written.
    EXPECT_EQ(a.triggerCount("entered"), 1);
    EXPECT_EQ(engine->findById("C")->transform().localPosition(), Vec3(1, 2, 3));
    // Two frames bring the new clip to 0.5 s, halfway between its keys (1, 2, 3) and (3, 2, 1),
    // which gives (2, 2, 2).
    frames(2);
    EXPECT_EQ(engine->findById("C")->transform().localPosition(), Vec3(2, 2, 2));
    EXPECT_EQ(a.triggerCount("never"), 0);
}

// The "once" clip gives no length, so it ends at its last key, 0.5 s. After that it must not
// overwrite the transform, while a looping clip writes its pose on each frame.
TEST_F(AnimationTest, AFinishedOneShotClipLetsGoWhileALoopKeepsPosing) {
    ASSERT_EQ(load(R"({"states": {"Once": {"clip": "once"}, "Spin": {"clip": "spin"}},
        "transitions": [{"from": "Once", "to": "Spin", "trigger": "spin"}],
        "clips": {
          "once": {"tracks": [{"property": "localPosition", "keys": [[0, [0,0,0]], [0.5, [0,1,0]]]}]},
          "spin": {"length": 1, "loop": true,
            "tracks": [{"path": "C", "property": "localEuler", "keys": [[0, [0,0,0]], [1, [0,360,0]]]}],
            "events": [{"time": 0.5, "action": "SetTrigger", "arg": "half"}]}}})"),
              "");
    Transform& t = engine->findById("A")->transform();
    frames(3); // 0, 0.25, 0.5: the last pose is written once
    EXPECT_EQ(t.localPosition(), Vec3(0, 1, 0));
    t.setLocalPosition(Vec3(5, 0, 0)); // the logic takes over
    frames(2);
    EXPECT_EQ(t.localPosition(), Vec3(5, 0, 0));

    Animator& a = animator();
    a.setTrigger("spin");
    frames(1); // Spin at 0
    Transform& c = engine->findById("C")->transform();
    frames(1); // 0.25
    // A quarter of the one-second turn: 360 * 0.25 = 90 degrees.
    EXPECT_NEAR(c.localEulerAngles().y, 90, 1e-3);
    // Disturbs the pose on purpose. The next frame reads 180, not 90, because the clip writes the
    // angle for its time instead of adding to the current one.
    c.setLocalEulerAngles(Vec3(0, 0, 0));
    frames(1); // 0.5
    EXPECT_NEAR(c.localEulerAngles().y, 180, 1e-3);
    EXPECT_EQ(a.triggerCount("half"), 1);
    frames(8); // 2.5 s into the loop: passes at 0.5, 1.5, 2.5
    EXPECT_EQ(a.triggerCount("half"), 3);
}

// A copy must not share playback with its original, even when it is made in the middle of a clip.
TEST_F(AnimationTest, CopiesStartAfreshAndAnimateThemselves) {
    ASSERT_EQ(load(R"({"states": {"Idle": {}, "Up": {"clip": "up"}},
        "transitions": [{"from": "Idle", "to": "Up", "trigger": "go"}],
        "clips": {"up": {"tracks": [{"path": "C", "property": "localPosition",
          "keys": [[0, [0,0,0]], [1, [0,4,0]]]}]}}})"),
              "");
    animator().setTrigger("go");
    // The first frame consumes the trigger and enters Up at 0; the other two advance it to 0.5.
    frames(3); // Up at 0.5
    ASSERT_EQ(state(), "Up");
    GameObject& copy = engine->instantiate(*engine->findById("A"));
    auto* ca = copy.getComponent<Animator>();
    ASSERT_NE(ca->controller, nullptr);
    EXPECT_NE(ca->controller, animator().controller);
    // The original is in Up at this moment, so Idle shows that the state was not copied along.
    EXPECT_EQ(ca->controller->stateName(), "Idle");
    ca->setTrigger("go");
    frames(2); // the copy at 0.25, the original at 1 (and done)
    // At 0.25 s the copy's child stands at 4 * 0.25 = 1, while the original's has reached its last
    // key at 4. The copied child is reached through its parent, since the id "C" finds the
    // original.
    EXPECT_EQ(copy.transform().child(0).localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(engine->findById("C")->transform().localPosition(), Vec3(0, 4, 0));
}

TEST_F(AnimationTest, AMissingTrackPathIsReportedOnceAndTheOtherTracksPlay) {
    ASSERT_EQ(load(R"({"states": {"S": {"clip": "c"}},
        "clips": {"c": {"length": 2, "loop": true, "tracks": [
          {"path": "C/Gone", "property": "localScale", "keys": [[0, [2,2,2]]]},
          {"path": "C", "property": "localScale", "keys": [[0, [3,3,3]]]}]}}})"),
              "");
    // Empties the log of lines from the load, so the count below covers only the frames that
    // follow.
    logs();
    // Five frames play the clip from 0 to 1 s, so the missing path could be met five times, yet
    // one line is expected.
    frames(5);
    const auto lines = logs();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "animation clip c: A has no descendant \"C/Gone\"");
    // The track listed after the broken one still plays, and its single key holds for the times
    // played here.
    EXPECT_EQ(engine->findById("C")->transform().localScale(), Vec3(3, 3, 3));
}

} // namespace
