// Physics over real Bullet: trigger overlaps (narrow phase, colliders moved by transforms and
// parents, leaving without an end event), ray casts (limits, triggers, layer 2, exact distances)
// and rigid bodies (landing, kinematic switch, gravity switch, added acceleration, determinism).
#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/physics_space.hpp"
#include "platform/transform.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qt {
namespace {

std::filesystem::path tempDir() {
    return test::tempDir("qt_physics_test");
}

// prefix + n, built by appending: GCC 12 at -O3 misreads a chained + on a literal as an
// overlapping copy (-Wrestrict).
std::string named(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// Writes the overlap hooks its object receives.
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    void onOverlapBegin(Collider& o) override { log->push_back("begin " + o.gameObject().name); }
    void onOverlapEnd(Collider& o) override { log->push_back("end " + o.gameObject().name); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    GameObject& box(const std::string& name, Vec3 at, Vec3 size = Vec3(1), bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject& o = e.createObject(name, parent);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    GameObject& sphere(const std::string& name, Vec3 at, float radius = 0.5f,
                       bool trigger = false) {
        GameObject& o = e.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    // One physics step; its events as "begin|end trigger other" lines.
    std::vector<std::string> step() {
        std::vector<std::string> out;
        for (const OverlapEvent& ev : e.physics().step(0.02f))
            out.push_back(std::string(ev.begin ? "begin " : "end ") +
                          ev.trigger->gameObject().name + " " + ev.other->gameObject().name);
        return out;
    }
    std::vector<std::string> steps(int n) {
        std::vector<std::string> all;
        for (int i = 0; i < n; ++i)
            for (auto& s : step()) all.push_back(s);
        return all;
    }

    Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
    using Lines = std::vector<std::string>;
};

// ---- Overlaps -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerBeginsAndEndsAsAColliderIsMovedByItsTransform) {
    box("Zone", Vec3(0), Vec3(2), true);
    GameObject& ball = sphere("Ball", Vec3(5, 0, 0));
    EXPECT_EQ(step(), Lines{});
    ball.transform().setPosition(Vec3(1.4f, 0, 0)); // 0.1 inside the zone's face
    EXPECT_EQ(step(), Lines{"begin Zone Ball"});
    EXPECT_EQ(steps(5), Lines{}); // staying inside is not news
    ASSERT_EQ(e.physics().overlaps().size(), 1u);
    // 0.01 clear of the face: Bullet still keeps a contact point there (within its contact
    // threshold), but the shapes do not touch.
    ball.transform().setPosition(Vec3(1.51f, 0, 0));
    EXPECT_EQ(step(), Lines{"end Zone Ball"});
    ball.transform().setPosition(Vec3(0.2f, 0, 0));
    EXPECT_EQ(step(), Lines{"begin Zone Ball"});
    ball.transform().setPosition(Vec3(50, 0, 0)); // far away: the broadphase pair goes too
    EXPECT_EQ(step(), Lines{"end Zone Ball"});
    EXPECT_TRUE(e.physics().overlaps().empty());
}

TEST_F(PhysicsTest, OverlapIsDecidedByTheShapesNotTheirBounds) {
    // Each case: the bounds of the two shapes overlap, but the shapes only touch after `closer`.
    struct Case {
        const char* name;
        std::function<GameObject&()> make; // the moving non-trigger collider
        Vec3 apart, closer;
    };
    const float d = 0.5f + 0.33f; // sphere centre off the corner along the diagonal: 0.57 away
    const std::vector<Case> cases = {
        {"sphere at a box corner", [&]() -> GameObject& { return sphere("S", Vec3(9)); }, Vec3(d),
         Vec3(0.5f + 0.25f)},
        {"turned box at a box edge",
         [&]() -> GameObject& {
             GameObject& o = box("B", Vec3(9));
             o.transform().setEulerAngles(Vec3(0, 45, 0));
             return o;
         },
         Vec3(1.1f, 0, 1.1f), Vec3(0.8f, 0, 0.8f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = box("Zone", Vec3(0), Vec3(1), true);
        GameObject& mover = c.make();
        mover.transform().setPosition(c.apart);
        EXPECT_EQ(steps(3), Lines{});
        mover.transform().setPosition(c.closer);
        EXPECT_EQ(step().size(), 1u);
        e.physics().remove(*mover.getComponent<Collider>());
        e.physics().remove(*zone.getComponent<Collider>());
    }
}

TEST_F(PhysicsTest, TwoTriggersEachGetAnEventInCreationOrder) {
    GameObject& a = sphere("A", Vec3(0), 0.5f, true);
    sphere("B", Vec3(3, 0, 0), 0.5f, true);
    box("Wall", Vec3(3, 0, 0), Vec3(0.2f)); // B already overlaps it
    GameObject& c = sphere("C", Vec3(-3, 0, 0), 0.5f, true);
    EXPECT_EQ(step(), (Lines{"begin B Wall"}));
    a.transform().setPosition(Vec3(2.5f, 0, 0));
    c.transform().setPosition(Vec3(2.2f, 0, 0));
    EXPECT_EQ(step(), (Lines{"begin A B", "begin A Wall", "begin A C", "begin B A", "begin B C",
                             "begin C A", "begin C B"}));
    a.transform().setPosition(Vec3(-5, 0, 0));
    c.transform().setPosition(Vec3(3.5f, 0, 0));
    EXPECT_EQ(step(),
              (Lines{"end A B", "end A Wall", "end A C", "end B A", "end C A", "begin C Wall"}));
}

TEST_F(PhysicsTest, LeavingByDisableDeactivateOrDestroyGivesNoEndAndReturningBeginsAgain) {
    // Whole engine frames, so that destroys run as the game runs them (at the end of a frame).
    struct Case {
        const char* name;
        std::function<void(GameObject& mover, GameObject& holder, bool on)> set;
        bool canReturn;
    };
    const std::vector<Case> cases = {
        {"collider disabled",
         [](GameObject& m, GameObject&, bool on) { m.getComponent<Collider>()->setEnabled(on); },
         true},
        {"object deactivated", [](GameObject& m, GameObject&, bool on) { m.setActive(on); }, true},
        {"parent deactivated", [](GameObject&, GameObject& h, bool on) { h.setActive(on); }, true},
        {"object destroyed", [this](GameObject& m, GameObject&, bool) { e.destroy(m); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines log;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) e.step(0.02f);
            Lines out;
            out.swap(log);
            return out;
        };
        GameObject& zone = box("Zone", Vec3(0), Vec3(2), true);
        zone.addComponent<Recorder>().log = &log;
        GameObject& holder = e.createObject("Holder");
        GameObject& mover = box("Mover", Vec3(0.5f, 0, 0), Vec3(1), false, &holder.transform());
        EXPECT_EQ(frames(1), Lines{"begin Mover"});
        c.set(mover, holder, false);
        EXPECT_EQ(frames(3), Lines{});
        EXPECT_TRUE(e.physics().overlaps().empty());
        if (c.canReturn) {
            c.set(mover, holder, true);
            EXPECT_EQ(frames(1), Lines{"begin Mover"});
            mover.transform().setPosition(Vec3(9, 0, 0));
            EXPECT_EQ(frames(1), Lines{"end Mover"});
        }
        e.destroy(zone);
        e.destroy(holder);
        frames(1);
    }
}

TEST_F(PhysicsTest, DisabledTriggerLeavesSilentlyAndBeginsAgainWhenEnabled) {
    GameObject& zone = box("Zone", Vec3(0), Vec3(2), true);
    sphere("Ball", Vec3(0));
    EXPECT_EQ(step(), Lines{"begin Zone Ball"});
    zone.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(steps(2), Lines{});
    zone.getComponent<Collider>()->setEnabled(true);
    EXPECT_EQ(step(), Lines{"begin Zone Ball"});
}

TEST_F(PhysicsTest, ColliderFollowsItsParentAndScale) {
    GameObject& rig = e.createObject("Rig");
    box("Zone", Vec3(0), Vec3(1), true);
    // A child 4 to the right of its parent, under a parent scaled 2: 8 units out, 2 wide.
    GameObject& probe = box("Probe", Vec3(0), Vec3(1), false, &rig.transform());
    probe.transform().setLocalPosition(Vec3(4, 0, 0));
    rig.transform().setLocalScale(Vec3(2));
    EXPECT_EQ(step(), Lines{});
    auto hit = e.physics().raycast(Vec3(20, 0, 0), Vec3(-1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 11.0f, 1e-4f);
    rig.transform().setPosition(Vec3(-7.2f, 0, 0)); // the probe's near face reaches x = -0.2
    EXPECT_EQ(step(), Lines{"begin Zone Probe"});
    rig.transform().setEulerAngles(Vec3(0, 90, 0)); // swings the probe away to z
    EXPECT_EQ(step(), Lines{"end Zone Probe"});
}

TEST_F(PhysicsTest, OverlapsReachBehavioursThroughTheEngine) {
    std::vector<std::string> log;
    GameObject& zone = box("Zone", Vec3(0), Vec3(2), true);
    zone.addComponent<Recorder>().log = &log;
    // A dynamic body dropped through the zone onto nothing: it enters, then leaves.
    GameObject& rock = sphere("Rock", Vec3(0, 3, 0));
    rock.addComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) e.step(0.02f);
    EXPECT_EQ(log, (Lines{"begin Rock", "end Rock"}));
}

TEST_F(PhysicsTest, ManyCollidersJoiningMovingAndLeavingKeepOverlapsAndRaysRight) {
    // A row of blocks 3 apart; the level's bulk first, then joiners, movers and leavers enough to
    // grow the collider tree's leaves, fill its loose list and leave holes, past a rebuild each.
    std::vector<GameObject*> row;
    for (int i = 0; i < 300; ++i) row.push_back(&box(named("R", i), Vec3(3 * i, 0, 0)));
    GameObject& probe = sphere("Probe", Vec3(-50, 0, 0), 0.25f, true);
    EXPECT_EQ(step(), Lines{});
    auto firstHit = [&]() -> std::string {
        auto hit = e.physics().raycast(Vec3(-10, 0, 0), Vec3(1, 0, 0));
        return hit ? hit->collider->gameObject().name : "none";
    };
    EXPECT_EQ(firstHit(), "R0");
    // The probe walks down the row: in each block, then between two.
    for (int i : {0, 1, 2, 150, 299}) {
        probe.transform().setPosition(Vec3(3 * i + 0.6f, 0, 0));
        EXPECT_EQ(step(), Lines{named("begin Probe R", i)});
        probe.transform().setPosition(Vec3(3 * i + 1.5f, 0, 0));
        EXPECT_EQ(step(), Lines{named("end Probe R", i)});
    }
    // Far movers: a block from the far end comes to the front, blocks in the middle fly off.
    row[299]->transform().setPosition(Vec3(-5, 0, 0));
    EXPECT_EQ(firstHit(), "R299");
    for (int i = 100; i < 200; ++i)
        row[std::size_t(i)]->transform().setPosition(Vec3(3 * i, 500, 0));
    steps(1);
    probe.transform().setPosition(Vec3(3 * 120, 500, 0));
    EXPECT_EQ(step(), Lines{"begin Probe R120"});
    probe.transform().setPosition(Vec3(3 * 120, 0, 0)); // where R120 was
    EXPECT_EQ(step(), Lines{"end Probe R120"});
    // Leavers: the front half goes.
    for (int i = 0; i < 150; ++i)
        e.physics().remove(*row[std::size_t(i)]->getComponent<Collider>());
    row[299]->getComponent<Collider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(firstHit(), "R200");
    // Joiners, one a step, each nearer the ray's origin than the last.
    for (int i = 0; i < 40; ++i) {
        box(named("J", i), Vec3(-1, 0, 2 * i));
        auto hit = e.physics().raycast(Vec3(-1, 0, 200), Vec3(0, 0, -1));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name, named("J", i));
        steps(1);
    }
    probe.transform().setPosition(Vec3(-1, 0, 2 * 20));
    EXPECT_EQ(step(), Lines{"begin Probe J20"});
    EXPECT_EQ(e.physics().overlaps().size(), 1u);
}

TEST_F(PhysicsTest, AWholeSceneJoiningAtOnceBeginsExactlyTheOverlapsThatMovingFinds) {
    // A crowd of boxes and spheres, triggers and solids, turned, touching, nested and
    // coincident. Joined in one step, its overlaps are found in bulk; moved as a whole (by
    // whole units, so that no distance between two of them changes), each pair is looked at
    // again the ordinary way. Any pair the bulk step missed would then begin, any it made up
    // would end.
    struct Shape {
        Vec3 at, size;
        float turn;
        bool sphere, trigger;
    };
    std::vector<Shape> shapes;
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int i = 0; i < 240; ++i)
        shapes.push_back({Vec3(next(24), next(24), next(24)) * 0.25f,
                          Vec3(1 + next(6), 1 + next(6), 1 + next(6)) * 0.25f, 30.0f * next(4),
                          next(3) == 0, next(2) == 0});
    shapes.push_back({Vec3(10, 0, 0), Vec3(1), 0, false, true}); // exactly touching faces
    shapes.push_back({Vec3(11, 0, 0), Vec3(1), 0, false, false});
    shapes.push_back({Vec3(10, 2, 0), Vec3(1), 0, false, true}); // two coincident triggers
    shapes.push_back({Vec3(10, 2, 0), Vec3(1), 0, false, true});
    std::vector<GameObject*> crowd;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        GameObject& o = e.createObject(named("S", int(i)));
        o.transform().setPosition(s.at);
        o.transform().setRotation(eulerToQuat(Vec3(0, s.turn, 0)));
        if (s.sphere) {
            auto& c = o.addComponent<SphereCollider>();
            c.radius = s.size.x;
            c.isTrigger = s.trigger;
        } else {
            auto& c = o.addComponent<BoxCollider>();
            c.size = s.size;
            c.isTrigger = s.trigger;
        }
        crowd.push_back(&o);
    }
    const Lines bulk = step();
    Lines found;
    for (const auto& [t, o] : e.physics().overlaps())
        found.push_back("begin " + t->gameObject().name + " " + o->gameObject().name);
    EXPECT_EQ(bulk, found);
    EXPECT_GT(found.size(), 1000u); // dense enough for the comparison to mean something
    for (const char* p : {"begin S240 S241", "begin S242 S243", "begin S243 S242"})
        EXPECT_NE(std::find(found.begin(), found.end(), p), found.end()) << p;
    for (Vec3 by : {Vec3(100, 0, 0), Vec3(-100, 0, 0)}) {
        for (GameObject* o : crowd) o->transform().setPosition(o->transform().position() + by);
        EXPECT_EQ(step(), Lines{});
    }
    EXPECT_EQ(e.physics().overlaps().size(), found.size());
}

TEST(BoxTest, BoxesThatAreNotTurnedTouchExactlyWhenTurnedBoxesWould) {
    // Boxes that are not turned skip their rotation matrix; a rotation of w = -1 is the same
    // placement taken the long way. Both must give the same answer, at the edge of touching too.
    auto body = [](Vec3 at, Vec3 half, Quat turn, bool sphere = false) {
        Collider::Body b;
        b.position = at;
        b.rotation = turn;
        b.half = half;
        b.sphere = sphere;
        return b;
    };
    const Quat straight(1, 0, 0, 0), longWay(-1, 0, 0, 0);
    const float up = std::nextafter(1.0f, 2.0f), down = std::nextafter(1.0f, 0.0f);
    struct Case {
        Vec3 at, half; // the second box, against a unit box at the origin
        bool touching;
    };
    for (const Case& c : {Case{{1, 0, 0}, Vec3(0.5f), true}, Case{{up, 0, 0}, Vec3(0.5f), false},
                          Case{{down, 0, 0}, Vec3(0.5f), true}, Case{{0, 0, 1}, Vec3(0.5f), true},
                          Case{{1, 1, 1}, Vec3(0.5f), true}, Case{{1, up, 1}, Vec3(0.5f), false},
                          Case{{0.2f, 0.3f, 0}, Vec3(1e-5f), true},
                          Case{{0.5f + 0x1p-16f, 0, 0}, Vec3(0x1p-16f), true},
                          Case{{3000.5f, 0, 0}, Vec3(3000), true},
                          Case{{0, 0, -0.75f}, Vec3(0.25f, 0.25f, 0.2f), false},
                          Case{{INFINITY, 0, 0}, Vec3(0.5f), false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
        const auto a = body(Vec3(0), Vec3(0.5f), straight);
        const auto b = body(c.at, c.half, straight);
        EXPECT_EQ(detail::touches(a, b), c.touching);
        EXPECT_EQ(detail::touches(a, b),
                  detail::touches(body(Vec3(0), Vec3(0.5f), longWay), body(c.at, c.half, longWay)));
        EXPECT_EQ(detail::touches(a, b), detail::touches(a, body(c.at, c.half, longWay)));
        const auto ball = body(c.at, Vec3(c.half.x, 0, 0), straight, true);
        EXPECT_EQ(detail::touches(a, ball),
                  detail::touches(body(Vec3(0), Vec3(0.5f), longWay), ball));
    }
    // A small box against one far wider than it: there the edge tests decide within a few
    // steps of a float from touching, and the two ways must agree at every step.
    std::uint32_t seed = 12345;
    auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int n = 0; n < 300; ++n) {
        const Vec3 ah(1e-4f + 1e-3f * unit(), 1e-4f + 1e-3f * unit(), 1e-4f + 1e-3f * unit());
        Vec3 bh(1e-4f + 1e-3f * unit(), 1e-4f + 1e-3f * unit(), 1e-4f + 1e-3f * unit());
        bh[n % 3] = 3000;
        const int axis = (n / 3) % 3;
        Vec3 at((unit() - 0.5f) * 1e-3f, (unit() - 0.5f) * 1e-3f, (unit() - 0.5f) * 1e-3f);
        at[axis] = ah[axis] + bh[axis];
        for (int step = 0; step < 24; ++step, at[axis] = std::nextafter(at[axis], 0.0f)) {
            SCOPED_TRACE(testing::Message() << n << " " << step);
            EXPECT_EQ(detail::touches(body(Vec3(0), ah, straight), body(at, bh, straight)),
                      detail::touches(body(Vec3(0), ah, longWay), body(at, bh, longWay)));
        }
    }
}

// ---- Ray casts ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayCastHonoursLengthTriggersAndLayerTwo) {
    box("Block", Vec3(0, -6, 0)); // top face 5.5 below
    box("Volume", Vec3(0, -2, 0), Vec3(3), true);
    box("Ignored", Vec3(0, -3.5f, 0)).layer = kIgnoreRaycastLayer;
    struct Case {
        Vec3 dir;
        float limit;
        bool hits;
    };
    for (const Case& c :
         {Case{{0, -1, 0}, 5, false}, Case{{0, -1, 0}, 5.5f, true}, Case{{0, -1, 0}, 500, true},
          Case{{0, -1, 0}, kInfinity, true}, Case{{0, -20, 0}, 500, true},
          Case{{0, 1, 0}, kInfinity, false}, Case{{0, 0, 0}, kInfinity, false}}) {
        SCOPED_TRACE(testing::Message() << c.dir.y << " / " << c.limit);
        auto hit = e.physics().raycast(Vec3(0), c.dir, c.limit);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name, "Block");
        EXPECT_FLOAT_EQ(hit->distance, 5.5f);
        EXPECT_EQ(hit->point, Vec3(0, -5.5f, 0));
        EXPECT_EQ(hit->normal, Vec3(0, 1, 0));
    }
}

TEST_F(PhysicsTest, RayCastSeesMovesAtOnceAndStaysExactFarAway) {
    GameObject& block = box("Block", Vec3(0, 0, 10));
    GameObject& ball = sphere("Ball", Vec3(0, 0, 30), 2);
    e.physics().step(0.02f);
    block.transform().setPosition(Vec3(0, 0, 20000)); // no step in between
    auto hit = e.physics().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Ball");
    EXPECT_FLOAT_EQ(hit->distance, 28);
    ball.getComponent<Collider>()->setEnabled(false);
    hit = e.physics().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Block");
    EXPECT_FLOAT_EQ(hit->distance, 19999.5f);
    // A ray starting inside a collider passes out of it without a hit.
    EXPECT_FALSE(e.physics().raycast(Vec3(0, 0, 20000), Vec3(0, 0, 1)));
}

// ---- Rigid bodies -------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBoxFallsAndRestsOnAStaticFloor) {
    auto run = [](std::vector<Vec3>& trace) {
        Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
        GameObject& floor = e.createObject("Floor");
        floor.addComponent<BoxCollider>().size = Vec3(10, 1, 10);
        GameObject& crate = e.createObject("Crate");
        crate.transform().setPosition(Vec3(0.3f, 3, 0));
        crate.transform().setEulerAngles(Vec3(0, 30, 0));
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>().mass = 5;
        for (int i = 0; i < 150; ++i) {
            e.physics().step(0.02f);
            trace.push_back(crate.transform().position());
        }
        EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
        EXPECT_NEAR(crate.getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
        EXPECT_NEAR(crate.transform().eulerAngles().y, 30.0f, 0.5f);
    };
    std::vector<Vec3> first, second;
    run(first);
    run(second);
    EXPECT_EQ(first, second); // same inputs, same trajectory to the bit
    EXPECT_LT(first[10].y, 3.0f);
}

TEST_F(PhysicsTest, BodiesMeetSolidsWhereverTheyGo) {
    // A floor pulled away from under a resting crate: it wakes, falls past the floor's new place
    // and lands on a floor far below. A ball driven along a row of blocks never drops through.
    GameObject& high = e.createObject("High");
    high.addComponent<BoxCollider>().size = Vec3(10, 1, 10);
    GameObject& low = e.createObject("Low");
    low.transform().setPosition(Vec3(0, -20, 0));
    low.addComponent<BoxCollider>().size = Vec3(10, 1, 10);
    GameObject& crate = box("Crate", Vec3(0, 2, 0));
    crate.addComponent<Rigidbody>();
    steps(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
    high.transform().setPosition(Vec3(0, 0, 30));
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, -19.0f, 0.02f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.02f);

    for (float speed : {5.0f, 25.0f}) {
        SCOPED_TRACE(speed);
        const float z = 50 + speed;
        for (int i = 0; i < 100; ++i) box("Tile", Vec3(i, 0, z));
        GameObject& ball = sphere("Ball", Vec3(0, 1, z));
        Rigidbody& rb = ball.addComponent<Rigidbody>();
        float lowest = 1;
        for (int i = 0; i < 1000 && ball.transform().position().x < 90; ++i) {
            rb.setVelocity(Vec3(speed, rb.velocity().y, 0));
            step();
            lowest = std::min(lowest, ball.transform().position().y);
        }
        EXPECT_GT(ball.transform().position().x, 90.0f);
        EXPECT_GT(lowest, 0.8f); // seams between tiles may kick it up; landing sinks in a little
    }
}

TEST_F(PhysicsTest, HeldBodiesLoosenThenFallWhenGravityComesOn) {
    GameObject& floor = e.createObject("Floor");
    floor.addComponent<BoxCollider>().size = Vec3(10, 1, 10);
    GameObject& piece = box("Piece", Vec3(0, 5, 0));
    Rigidbody& rb = piece.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.isKinematic = true;
    steps(25);
    EXPECT_EQ(piece.transform().position(), Vec3(0, 5, 0));
    piece.transform().setPosition(Vec3(0, 4, 0)); // a kinematic body goes where it is put
    steps(5);
    EXPECT_EQ(piece.transform().position(), Vec3(0, 4, 0));
    rb.isKinematic = false; // loose but weightless: it stays put
    steps(25);
    EXPECT_NEAR(piece.transform().position().y, 4.0f, 1e-4f);
    rb.useGravity = true; // now it falls, from where it was held
    steps(20);
    const float t = 20 * 0.02f;
    EXPECT_NEAR(piece.transform().position().y, 4.0f - 0.5f * 9.81f * t * t, 0.1f);
    steps(100);
    EXPECT_NEAR(piece.transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, AddedAccelerationIsMassIndependentAndLastsOneStep) {
    struct Case {
        float mass;
        bool gravity;
        float upward; // added each step
        float expectedVy;
    };
    const float g = 9.81f, n = 25, dt = 0.02f;
    for (const Case& c :
         {Case{1, true, 300, (300 - g) * n * dt}, Case{50, true, 300, (300 - g) * n * dt},
          Case{2, false, -300, -300 * n * dt}, Case{1, true, g, 0}}) {
        SCOPED_TRACE(testing::Message() << c.mass << " " << c.gravity << " " << c.upward);
        GameObject& o = sphere("Body", Vec3(0));
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = c.mass;
        rb.useGravity = c.gravity;
        for (int i = 0; i < int(n); ++i) {
            rb.addAcceleration(Vec3(0, c.upward, 0));
            e.physics().step(dt);
        }
        EXPECT_NEAR(rb.velocity().y, c.expectedVy, 1e-2f);
        // Not renewed, it is gone: only gravity (if any) acts from here.
        const float before = rb.velocity().y;
        e.physics().step(dt);
        EXPECT_NEAR(rb.velocity().y, before - (c.gravity ? g * dt : 0), 1e-3f);
        e.physics().remove(rb);
        e.physics().remove(*o.getComponent<Collider>());
    }
}

TEST_F(PhysicsTest, SetVelocityAndTeleportOfADynamicBody) {
    GameObject& o = sphere("Body", Vec3(0));
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity(Vec3(1, 0, 0));
    steps(50);
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-4f);
    o.transform().setPosition(Vec3(10, 0, 0)); // moved from outside: it carries on from there
    steps(50);
    EXPECT_NEAR(o.transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

} // namespace
} // namespace qt
