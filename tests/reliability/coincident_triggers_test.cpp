// A hostile level: thousands of trigger boxes in one place, every pair of them overlapping. The
// physics world keeps a bounded book of overlaps, says so once, and keeps working when the pile
// moves, thins out and goes.
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/transform.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qt {
namespace {

std::size_t linesWith(Log& log, const std::string& part) {
    std::size_t n = 0;
    for (const LogLine& l : log.take())
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

TEST(CoincidentTriggers, TheBookOfOverlapsIsCappedAndSaidOnce) {
    Engine e{EngineConfig{{1280, 720}, test::tempDir("qt_coincident_triggers"), 0}};
    // 3,000 triggers in one spot: 8,997,000 (trigger, other) overlaps if each were kept.
    std::vector<GameObject*> pile;
    for (int i = 0; i < 3000; ++i) {
        GameObject& o = e.createObject("T");
        auto& c = o.addComponent<BoxCollider>();
        c.isTrigger = true;
        pile.push_back(&o);
    }
    const std::string said = "more than " + std::to_string(PhysicsWorld::kMaxOverlaps);
    for (int i = 0; i < 3; ++i) e.step(0.02f);
    EXPECT_EQ(linesWith(e.log(), said), 1u);
    EXPECT_EQ(e.physics().overlaps().size(), PhysicsWorld::kMaxOverlaps);

    // The whole pile moves together: every pair is looked at again, the book stays at its cap,
    // and the message is not repeated.
    for (GameObject* o : pile) o->transform().setPosition(Vec3(5, 0, 0));
    for (int i = 0; i < 2; ++i) e.step(0.02f);
    EXPECT_EQ(linesWith(e.log(), said), 0u);
    EXPECT_EQ(e.physics().overlaps().size(), PhysicsWorld::kMaxOverlaps);

    // Thinned out to 100 boxes, the pile is under the cap: every overlap of it is kept.
    for (std::size_t i = 100; i < pile.size(); ++i) e.destroy(*pile[i]);
    pile.resize(100);
    for (GameObject* o : pile) o->transform().setPosition(Vec3(0, 0, 0));
    for (int i = 0; i < 2; ++i) e.step(0.02f);
    EXPECT_EQ(e.physics().overlaps().size(), 100u * 99u);
    EXPECT_EQ(linesWith(e.log(), said), 0u);

    // And a ray still finds the one solid box among them.
    GameObject& solid = e.createObject("Solid");
    solid.addComponent<BoxCollider>();
    solid.transform().setPosition(Vec3(0, 0, 3));
    auto hit = e.physics().raycast(Vec3(0, 0, 10), Vec3(0, 0, -1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Solid");
}

} // namespace
} // namespace qt
