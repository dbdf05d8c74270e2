// Live reload: a changed level reloads in place with the camera kept; a broken one keeps the
// previous level running and says why until the file is fixed.
#include "support/watched_level.hpp"

#include "platform/camera.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qt::test {
namespace {

// A small level is written to disk, loaded into a real engine and then rewritten while a watcher
// looks at it on a clock the tests move by hand. The fixture's set-up must write the file before
// the engine loads it, and load it before the watcher follows. From then on each test changes the
// file, polls, and reads the outcome from the engine's objects, settings and log and from the
// watcher's error text.
std::string level(const std::string& boxPosition) {
    return R"({"name": "live", "objects": [
        {"id": "Cam", "tag": "MainCamera", "position": [0, 5, -10],
         "components": [{"type": "Camera", "size": 5}]},
        {"id": "Box", "position": )" +
           boxPosition + R"(}]})";
}

class WatcherTest : public WatchedLevelTest {
  protected:
    std::string sceneName() const override { return "live"; }
    std::string firstLevel() const override { return level("[1, 2, 3]"); }
    Vec3 box() { return engine->findById("Box")->transform().position(); }
};

TEST_F(WatcherTest, ChangedFileReloadsInPlaceKeepingTheCamera) {
    EXPECT_FALSE(pollTwice()) << "nothing changed yet";
    engine->settings().set("Save", 7);
    Camera* cam = engine->mainCamera();
    // Both values differ from the file's (position 0, 5, -10 and size 5), so a camera rebuilt from
    // the file would fail the checks below.
    cam->transform().setPosition(Vec3(3, 4, 5));
    cam->size = 9;

    write(level("[4, 5, 6]"));
    now += 1;
    EXPECT_FALSE(watcher.poll(*engine, now)) << "a change is read once it has settled";
    now += 1;
    EXPECT_TRUE(watcher.poll(*engine, now));
    EXPECT_EQ(watcher.error(), "");
    EXPECT_EQ(box(), Vec3(4, 5, 6));
    EXPECT_EQ(engine->mainCamera()->transform().position(), Vec3(3, 4, 5));
    EXPECT_EQ(engine->mainCamera()->size, 9.0f);
    EXPECT_EQ(engine->settings().get("Save"), 7);
    EXPECT_FALSE(pollTwice()) << "one change, one reload";
}

TEST_F(WatcherTest, ContentErrorKeepsThePreviousLevelUntilFixed) {
    const struct {
        const char* what;
        std::string text;
        const char* inMessage;
        std::uintmax_t size = 0;
    } broken[] = {
        {"not JSON", "{\"name\": \"live\", \"objects\": [", "live.scene.json"},
        {"unknown type",
         R"({"name": "live", "objects": [{"id": "B", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0"},
        // Refused before a byte is read (200 MB froze the window for 5 s and peaked at 2.1 GB).
        {"past the size limit", level("[1, 2, 3]"),
         "live.scene.json: is 200 MiB; a file the game reads may be at most 64 MiB",
         std::uintmax_t(200) << 20},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        write(b.text, b.size);
        EXPECT_TRUE(pollTwice());
        EXPECT_NE(watcher.error().find(b.inMessage), std::string::npos) << watcher.error();
        ASSERT_NE(engine->findById("Box"), nullptr) << "the previous level keeps running";
        EXPECT_EQ(box(), Vec3(1, 2, 3));
        bool logged = false;
        for (const LogLine& l : engine->log().take())
            logged = logged || l.text.find("live reload: ") == 0;
        EXPECT_TRUE(logged);
        EXPECT_FALSE(pollTwice()) << "the same broken file is not read again";
    }
    write(level("[7, 8, 9]"));
    EXPECT_TRUE(pollTwice());
    EXPECT_EQ(watcher.error(), "");
    EXPECT_EQ(box(), Vec3(7, 8, 9));
}

} // namespace
} // namespace qt::test

namespace qt::test {
namespace {

// A reload that loads is checked as `quarterturn check` would: the findings go to the log, and
// the first error is the one the screen shows, while the new level runs.
TEST_F(WatcherTest, AReloadedLevelIsChecked) {
    (void)engine->log().take();
    write(R"({"name": "live", "objects": [
        {"id": "Cam", "tag": "MainCamera", "position": [0, 5, -10],
         "components": [{"type": "Camera", "size": 5}]},
        {"id": "Box", "position": [7, 7, 7], "components": [{"type": "MeshRenderer", "mesh": "stairs"}]}]})");
    EXPECT_TRUE(pollTwice());
    EXPECT_EQ(box(), Vec3(7, 7, 7));
    EXPECT_NE(watcher.error().find("error unknown-mesh: @Box"), std::string::npos)
        << watcher.error();
    bool logged = false;
    for (const LogLine& l : engine->log().take()) logged = logged || l.text.find("check: ") == 0;
    EXPECT_TRUE(logged);
    write(level("[1, 1, 1]"));
    EXPECT_TRUE(pollTwice());
    EXPECT_EQ(watcher.error(), "");
}

} // namespace
} // namespace qt::test
