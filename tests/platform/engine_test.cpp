// The engine's contracts: frame and hook order, scheduled calls, deferred destroy, handles, the
// content-error policy, template copies, refused scene loads and loads that wait for their scene.
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qt;

namespace {

// Checks the engine by letting small behaviours write down what happens to them. Recorder turns
// its hooks and its Ping action into lines such as "A:tick@2" (tag, event, frame number), which go
// through this global pointer into the fixture's log, where a test compares them with the expected
// order. SetUp points it at that log and TearDown clears it. Tests that need no journal look at
// handles, the engine's own log, a scene loader or the transform lists instead.
std::vector<std::string>* journal = nullptr;
std::string nextTag = "R"; // onSpawn runs inside addComponent, before a caller could set a field

// Takes its tag from nextTag while it is being constructed, so nextTag must be set before
// addComponent; the spawn line is written inside that call.
class Recorder final : public Behaviour {
    QT_COMPONENT(Recorder)
    std::string tag_ = nextTag;
    // Registered in reflect() under this name, which is the name the error line reports when the
    // handle is empty.
    Ref<Transform> target;
    int calls = 0;
    void onSpawn() override { note("spawn"); }
    void onBegin() override { note("begin"); }
    void onTick() override { note("tick"); }
    void Ping() {
        ++calls;
        note("ping");
    }
    // Uses the handle without checking it, so that a test can provoke the content error of an
    // empty reference.
    void UseTarget() { target->setPosition(Vec3(1, 2, 3)); }
    void note(const std::string& what) {
        // The pointer is null once TearDown has begun, so a hook that runs while the engine is
        // being torn down writes nothing.
        if (journal)
            journal->push_back(tag_ + ":" + what + "@" + std::to_string(engine().time().frame));
    }
    // The action names given here are the strings that scheduleCall and findAction look up in the
    // tests.
    static void reflect(TypeBuilder<Recorder>& t) {
        t.field("target", &Recorder::target)
            .action("Ping", &Recorder::Ping)
            .action("UseTarget", &Recorder::UseTarget);
    }
};

QT_TYPE_INFO(Recorder)

class Idle final : public Behaviour {
    // Overrides no hook, so the engine has no reason to keep ticking it.
    QT_COMPONENT(Idle)
};
QT_TYPE_INFO(Idle)

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qt-engine-" + std::to_string(::getpid()));
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir, 0});
        journal = &log;
    }
    void TearDown() override {
        // Cleared before the engine goes, so nothing is journalled during its destruction; the
        // directory is removed last.
        journal = nullptr;
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    // Sets the tag first, because the component reads it on construction and journals its spawn
    // before this function returns.
    Recorder& recorder(const std::string& name, const std::string& tag) {
        auto& o = engine->createObject(name);
        nextTag = tag;
        return o.addComponent<Recorder>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(1.0f / 60);
    }
    // Reads the pending lines without taking them, so several checks can look at the same log.
    bool logged(const std::string& needle) {
        for (const auto& l : engine->log().pending())
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

// Spawn happens at frame 0, inside addComponent. In frame 1 both begins come before the first
// tick, so a tick can rely on the other object having begun.
TEST_F(EngineTest, HooksRunSpawnBeginTickInCreationOrder) {
    recorder("A", "A");
    recorder("B", "B");
    frames(2);
    const std::vector<std::string> want{"A:spawn@0", "B:spawn@0", "A:begin@1", "B:begin@1",
                                        "A:tick@1",  "B:tick@1",  "A:tick@2",  "B:tick@2"};
    EXPECT_EQ(log, want);
}

TEST_F(EngineTest, InactiveObjectsGetNoHooksAndSpawnWhenFirstActivated) {
    Recorder& r = recorder("A", "A");
    r.gameObject().setActive(false);
    frames(2);
    r.gameObject().setActive(true);
    frames(1);
    // Created active: spawned at once; inactive for two frames: no begin, no tick until activated.
    const std::vector<std::string> want{"A:spawn@0", "A:begin@3", "A:tick@3"};
    EXPECT_EQ(log, want);
}

TEST_F(EngineTest, ObjectsMadeDuringAFrameBeginInTheNextOne) {
    // Creates its object from inside a tick, while the engine is in the middle of its frame.
    class Maker final : public Behaviour {
      public:
        bool made = false;
        void onTick() override {
            // Without this guard the second frame would create another Recorder and add an
            // "L:spawn@2" line.
            if (made) return;
            made = true;
            auto& o = engine().createObject("Late");
            nextTag = "L";
            o.addComponent<Recorder>();
        }
    };
    engine->createObject("M").addComponent<Maker>();
    frames(2);
    // The spawn is immediate, even in mid-frame; begin and tick wait for frame 2.
    const std::vector<std::string> want{"L:spawn@1", "L:begin@2", "L:tick@2"};
    EXPECT_EQ(log, want);
}

// At 60 frames a second 0.505 s is 30.3 frames, so a call comes 31 frames after its request. Lying
// clearly between two frames, the delay does not depend on how the summed frame times round.
TEST_F(EngineTest, ScheduledCallsAreNeverMergedAndSurviveInactiveObjects) {
    Recorder& r = recorder("A", "A");
    frames(1);
    // One request per frame for 10 frames, 0.505 s each: one call per frame once the delay passed.
    for (int i = 0; i < 10; ++i) {
        // The requests are made after frames 1 to 10, which makes them due in frames 32 to 41.
        engine->scheduleCall(r, "Ping", 0.505f);
        frames(1);
    }
    r.gameObject().setActive(false);
    // Ends at frame 31, one short of the first due call. The object is inactive from here on,
    // which must not hold the calls back.
    frames(20);
    EXPECT_EQ(r.calls, 0); // the first is due 31 frames after its request
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_EQ(r.calls, i + 1); // then one a frame
    }
}

TEST_F(EngineTest, ScheduledCallsOfADestroyedBehaviourAreDropped) {
    Recorder& r = recorder("A", "A");
    frames(1);
    // Due after about 6 frames, well within the 30 stepped below, while the object is already
    // freed in the first of them.
    engine->scheduleCall(r, "Ping", 0.1f);
    engine->destroy(r.gameObject());
    frames(30); // the heap holds a call whose behaviour is gone: nothing runs, nothing crashes
    EXPECT_EQ(engine->scheduler().pending(), 0u);
}

// Destroying only marks the object; the next frame frees it with its components and its child.
// From then on the reference r is dangling, so the checks go through the handles.
TEST_F(EngineTest, DestroyIsDeferredAndHandlesGoEmpty) {
    Recorder& r = recorder("A", "A");
    Ref<GameObject> obj(&r.gameObject());
    Ref<Recorder> comp(&r);
    Ref<Transform> tr(&r.transform());
    auto& child = engine->createObject("Child", &r.transform());
    Ref<GameObject> childRef(&child);
    engine->destroy(r.gameObject());
    // Still reachable here, because no frame has run since the call to destroy.
    EXPECT_TRUE(obj);
    EXPECT_TRUE(obj->destroyPending());
    frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine->findObjectOfType<Recorder>(true), nullptr);
}

// The Recorder's target was never set, so UseTarget meets an empty handle.
TEST_F(EngineTest, EmptyReferenceEndsOnlyThatHookAndNamesTheField) {
    Recorder& r = recorder("Player", "A");
    frames(1);
    // Drops earlier lines, so the size check below counts only what the action logs.
    engine->log().take();
    // The error is turned into a log line inside this call; no exception reaches the test.
    engine->invokeAction(r, *r.typeInfo()->findAction("UseTarget"), {});
    ASSERT_EQ(engine->log().pending().size(), 1u);
    const std::string line = engine->log().pending()[0].text;
    EXPECT_NE(line.find("object \"Player\""), std::string::npos) << line;
    EXPECT_NE(line.find("Recorder.UseTarget"), std::string::npos) << line;
    EXPECT_NE(line.find("field target"), std::string::npos) << line;
    frames(1); // the game goes on
    EXPECT_EQ(log.back(), "A:tick@2");
}

// The first reference points into the copied tree and the second out of it, so one copy shows both
// rules.
TEST_F(EngineTest, CopiesRemapReferencesInsideTheCopy) {
    auto& tmpl = engine->createObject("Tmpl");
    auto& inner = engine->createObject("Inner", &tmpl.transform());
    auto& outside = engine->createObject("Outside");
    Recorder& a = tmpl.addComponent<Recorder>();
    a.target = Ref<Transform>(&inner.transform());
    Recorder& b = inner.addComponent<Recorder>();
    b.target = Ref<Transform>(&outside.transform());
    // With no parent given, the copy becomes a root, and the position passed here is its world
    // position.
    GameObject& copy = engine->instantiate(tmpl, nullptr, Vec3(5, 0, 0));
    auto* ca = copy.getComponent<Recorder>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->target.get(), &copy.transform().child(0)); // inside the copy: remapped
    EXPECT_EQ(copy.transform().child(0).gameObject().getComponent<Recorder>()->target.get(),
              &outside.transform()); // outside: kept
    EXPECT_EQ(copy.transform().position(), Vec3(5, 0, 0));
}

TEST_F(EngineTest, IdleBehavioursLeaveTheTickList) {
    for (int i = 0; i < 1000; ++i) engine->createObject("I").addComponent<Idle>();
    // A behaviour without hooks has nothing to run, so by the second frame none of the thousand is
    // counted any more.
    frames(2);
    EXPECT_EQ(engine->behaviourCount(), 0u);
}

TEST_F(EngineTest, LoadsOutsideTheBuildListAreRefused) {
    // A single entry makes 0 the only valid index. With no loader set, the refusal has to come
    // from the build list itself.
    engine->setBuildList({SceneEntry{"only", "only.json"}}, nullptr);
    EXPECT_FALSE(engine->loadScene(3));
    EXPECT_FALSE(engine->loadScene("nowhere"));
    EXPECT_TRUE(logged("build index 3 is outside the build list"));
    EXPECT_TRUE(logged("no scene named \"nowhere\""));
}

// A loader that records which scenes it built; a load through it is never a failure.
struct CountingLoader final : SceneLoader {
    std::vector<std::string> built;
    bool load(Engine& e, int, const SceneEntry& entry, std::string&) override {
        built.push_back(entry.name);
        // Commits an empty scene under the entry's name, which is enough for the engine to treat
        // the load as done.
        e.commitScene(entry.name, 0, {}, {}, {});
        return true;
    }
};

TEST_F(EngineTest, AGatedLoadWaitsUntilItsSceneArrives) {
    CountingLoader loader;
    engine->setBuildList({SceneEntry{"menu", "menu.json"}, SceneEntry{"level", "level.json"}},
                         &loader);
    bool arrived = false;
    std::vector<std::string> asked;
    // The engine calls this to ask whether a requested scene can be loaded yet; the test answers
    // through "arrived".
    engine->sceneArrived = [&](const SceneEntry& s) {
        asked.push_back(s.name);
        return arrived;
    };
    // True means that the request was accepted. Nothing is built yet, and the engine asks again in
    // each of the next three frames.
    ASSERT_TRUE(engine->loadScene("level"));
    frames(3);
    EXPECT_TRUE(loader.built.empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"level", "level", "level"}));
    arrived = true;
    // The fourth question gets a yes, and the scene is built within that same frame.
    frames(1);
    EXPECT_EQ(loader.built, std::vector<std::string>{"level"});
    frames(2); // applied once, not asked again
    EXPECT_EQ(loader.built.size(), 1u);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(EngineTest, ExternalAddressesOpenOnlyForHttpAndHttps) {
    std::vector<std::string> opened;
    // Replaces the real opener, so accepted addresses are only collected here.
    engine->app().urlOpener = [&](const std::string& u) { opened.push_back(u); };
    // The scheme is matched without regard to case, as the second address shows, and the address
    // is passed on as written.
    EXPECT_TRUE(engine->app().openUrl("https://photo.example.org/studio"));
    EXPECT_TRUE(engine->app().openUrl("HTTP://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "-x https://a",
                            "https://a b", "https://a\n", "", "https://$(touch${IFS}x)"})
        EXPECT_FALSE(engine->app().openUrl(bad)) << bad;
    // The refused strings neither reached the opener nor replaced the last opened address.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(engine->app().lastOpenedUrl(), "HTTP://example.org");
}

TEST_F(EngineTest, ParentingKeepsWorldPlacement) {
    auto& a = engine->createObject("A");
    a.transform().setPosition(Vec3(1, 0, 0));
    a.transform().setEulerAngles(Vec3(0, 90, 0));
    auto& b = engine->createObject("B");
    b.transform().setPosition(Vec3(2, 3, 4));
    // The parent is moved and turned by 90 degrees, so keeping B in place means that its local
    // placement has to be worked out anew.
    b.transform().setParent(&a.transform());
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(2, 3, 4)), 0, 1e-5);
    EXPECT_EQ(b.transform().siblingIndex(), 0);
    // A null parent makes B a root again, and the world position has to survive this way too.
    b.transform().setParent(nullptr);
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(2, 3, 4)), 0, 1e-5);
}

// The roots and each child list keep their order through moves, copies and a flush that frees
// roots, children and whole subtrees at once.
TEST_F(EngineTest, RootsAndChildrenKeepTheirOrderThroughMovesCopiesAndDestroys) {
    // Joins the names in list order with a space after each, hence the trailing space in the
    // expected strings.
    auto names = [](const std::vector<Transform*>& list) {
        std::string out;
        for (const Transform* t : list) out += t->gameObject().name + " ";
        return out;
    };
    std::vector<GameObject*> r;
    for (const char* n : {"R0", "R1", "R2", "R3", "R4"}) r.push_back(&engine->createObject(n));
    for (const char* n : {"c0", "c1", "c2", "c3"}) engine->createObject(n, &r[2]->transform());
    auto& g = engine->createObject("g", &r[1]->transform());
    engine->createObject("h", &g.transform());
    auto& moved = engine->createObject("M", &r[1]->transform());
    moved.transform().setParent(nullptr); // a root again, last
    r[4]->transform().setParent(&r[2]->transform());
    // Leaving and returning puts R4 at the end of the roots, and R2 is back to its four children
    // before it is copied.
    r[4]->transform().setParent(nullptr); // back, now after M
    GameObject& copy = engine->instantiate(*r[2], nullptr);
    // The copy gets its own name to tell it from R2 in the lists.
    copy.name = "K";
    EXPECT_EQ(names(engine->roots()), "R0 R1 R2 R3 M R4 K ");
    EXPECT_EQ(names(r[2]->transform().children()), "c0 c1 c2 c3 ");
    // For a root, the sibling index is its place among the roots: R0, R1, R2, R3 and M come before
    // R4.
    EXPECT_EQ(r[4]->transform().siblingIndex(), 5);

    engine->destroy(*r[1]); // with its subtree
    engine->destroy(*r[3]);
    // Destroyed objects stay in their lists until the flush, so child(3) on the next line is still
    // c3 and not one past the end.
    engine->destroy(r[2]->transform().child(1).gameObject());
    engine->destroy(r[2]->transform().child(3).gameObject());
    engine->destroy(copy.transform().child(0).gameObject());
    engine->destroy(copy.transform().child(0).gameObject()); // twice: freed once
    frames(1);
    // M outlives R1 because it was moved out of that subtree earlier; g and h go with it.
    EXPECT_EQ(names(engine->roots()), "R0 R2 M R4 K ");
    EXPECT_EQ(names(r[2]->transform().children()), "c0 c2 ");
    EXPECT_EQ(names(copy.transform().children()), "c1 c2 c3 ");
    std::string live;
    for (const GameObject* o : engine->objects()) live += o->name + " ";
    // This list keeps creation order, not root order: R4 stands before M here although it follows
    // M among the roots.
    EXPECT_EQ(live, "R0 R2 R4 c0 c2 M K c1 c2 c3 ");
    // Moves a root away after the flush, to show that the root list still finds the right entry
    // once others have been freed.
    moved.transform().setParent(&r[0]->transform());
    EXPECT_EQ(names(engine->roots()), "R0 R2 R4 K ");
}

} // namespace
