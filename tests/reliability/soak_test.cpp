// Soak: a whole game played by a seeded random-input driver (taps on the screen and on objects,
// drags, arrow keys and R, clicks on the active buttons, menus included) for many frames, straight
// through the engine. It must not crash, must reach every scene of the build list, and must come
// back to the same number of live objects and handles each time it loads a scene again once the
// first minute is over. Frames: QT_SOAK_FRAMES (default 3000); the long run is in
// docs/RELIABILITY.md.
#include "content/game_file.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qt;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;

long framesToPlay() {
    const char* v = std::getenv("QT_SOAK_FRAMES");
    if (!v || !*v) return 3000;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == '\0' && n > 0) ? n : 3000;
}

/// The demo game when it is there; otherwise a game made of the sample scenes: the four-scene
/// flow test game (its loaders name indices 0-3, so it comes first) and the bundled levels.
fs::path gameFile(const fs::path& scratch) {
    const fs::path source = QT_SOURCE_DIR;
    if (fs::exists(source / "content/game.json")) return source / "content/game.json";
    Json scenes = Json::array();
    for (const char* s : {"boot.json", "menu.json", "level1.json", "level2.json"})
        scenes.push_back((source / "tests/scenes/flow/game" / s).string());
    std::vector<std::string> levels;
    for (const auto& e : fs::directory_iterator(source / "content/scenes"))
        if (e.path().string().ends_with(".scene.json")) levels.push_back(e.path().string());
    std::sort(levels.begin(), levels.end());
    for (const auto& l : levels) scenes.push_back(l);
    Json game = {{"scenes", scenes},
                 {"pages",
                  {{"photo", "https://photo.example.org/studio"},
                   {"social", "https://social.example.org/studio"}}}};
    const fs::path path = scratch / "game.json";
    std::ofstream(path) << game.dump(1);
    return path;
}

/// Does the scene file place an AudioManager? Such a scene adds a surviving manager every time it
/// loads, by design, so a real run loads it once; the driver does not force it a second time.
bool holdsAudioManager(const std::string& path) {
    std::function<bool(const Json&)> find = [&](const Json& j) {
        if (j.is_object()) {
            if (j.contains("type") && j["type"] == "AudioManager") return true;
            for (const auto& [k, v] : j.items())
                if (find(v)) return true;
        } else if (j.is_array()) {
            for (const auto& v : j)
                if (find(v)) return true;
        }
        return false;
    };
    return find(readJsonFile(path));
}

/// What a scene holds right after it loads: compared between visits of the same scene.
struct Census {
    std::size_t handles = 0;
    std::size_t objects = 0;
    long frame = 0;
    std::map<std::string, int> names; // object name -> how many: what grew, when something did
};

Census census(const Engine& e) {
    Census c{e.handles().live(), 0, long(e.time().frame), {}};
    for (const GameObject* o : e.objects()) ++c.names[o->name];
    c.objects = e.objects().size();
    return c;
}

std::string growth(const Census& from, const Census& to) {
    std::string out;
    for (const auto& [name, n] : to.names) {
        const auto it = from.names.find(name);
        const int before = it == from.names.end() ? 0 : it->second;
        if (n > before) out += " " + name + " +" + std::to_string(n - before);
    }
    return out.empty() ? " (no object name grew)" : out;
}

/// Random input of a player who knows nothing of the game.
class Driver {
  public:
    Driver(Engine& e, std::uint64_t seed) : engine_(e), rng_(seed) {}

    void beforeFrame() {
        Input& in = engine_.input();
        if (busy_ > 0) { // a gesture in progress: a drag moving, or a key or tap to let go
            --busy_;
            if (dragging_) {
                const float k = 1.0f / float(busy_ + 1);
                pointer_ += (dragTo_ - pointer_) * k;
                in.setPointerPosition(pointer_);
            }
            if (busy_ == 0) {
                in.setPointerHeld(false);
                if (!key_.empty()) in.setKey(key_, false);
                key_.clear();
                dragging_ = false;
            }
            return;
        }
        switch (pick(10)) {
        case 0:
        case 1:
            tap(randomPoint());
            break;
        case 2:
        case 3:
            if (auto p = randomColliderPoint()) tap(*p);
            break;
        case 4:
            drag();
            break;
        case 5: {
            static const char* keys[] = {"Left", "Right", "Up", "Down", "R"};
            key_ = keys[pick(5)];
            in.setKey(key_, true);
            busy_ = 1;
            break;
        }
        case 6:
            clickButton();
            break;
        default: // idle: let things move
            busy_ = int(pick(20));
            break;
        }
    }

    int clicks = 0, taps = 0, drags = 0;

  private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    float unit() { return std::uniform_real_distribution<float>(0, 1)(rng_); }
    Vec2 randomPoint() {
        const Vec2 s = engine_.screenSize();
        return Vec2(unit() * s.x, unit() * s.y);
    }

    void tap(Vec2 p) {
        engine_.input().setPointer(p, true);
        pointer_ = p;
        busy_ = 1;
        ++taps;
    }

    void drag() {
        const Vec2 from = pick(2) ? randomPoint() : randomColliderPoint().value_or(randomPoint());
        engine_.input().setPointer(from, true);
        pointer_ = from;
        dragTo_ = randomPoint();
        dragging_ = true;
        busy_ = 5 + int(pick(40));
        ++drags;
    }

    std::optional<Vec2> randomColliderPoint() {
        Camera* cam = engine_.mainCamera();
        if (!cam) return std::nullopt;
        std::vector<GameObject*> solid;
        for (GameObject* o : engine_.objects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* box = o->getComponent<BoxCollider>();
            const auto* sphere = o->getComponent<SphereCollider>();
            if ((box && box->isEnabled() && !box->isTrigger) ||
                (sphere && sphere->isEnabled() && !sphere->isTrigger))
                solid.push_back(o);
        }
        if (solid.empty()) return std::nullopt;
        GameObject& o = *solid[pick(solid.size())];
        const Vec3 s = cam->worldToScreenPoint(o.transform().position(), engine_.screenSize());
        return Vec2(s.x, s.y);
    }

    void clickButton() {
        const auto buttons = engine_.findObjectsOfType<Button>();
        if (buttons.empty()) return;
        engine_.queueUiEvent(buttons[pick(buttons.size())]->gameObject(), UiEvent::Click);
        ++clicks;
    }

    Engine& engine_;
    std::mt19937_64 rng_;
    int busy_ = 0;
    bool dragging_ = false;
    Vec2 pointer_{0, 0}, dragTo_{0, 0};
    std::string key_;
};

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("qt-soak-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
    }
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
};

TEST_F(Soak, RandomPlayReachesEverySceneAndHoldsItsSize) {
    const long total = framesToPlay();
    const GameFile game = loadGameFile(gameFile(scratch));
    const int sceneCount = int(game.scenes.size());
    ASSERT_GT(sceneCount, 0);

    EngineConfig cfg;
    cfg.dataDir = scratch / "data";
    cfg.seed = 7;
    cfg.types = gameTypes();
    ContentLoader loader;
    auto engine = std::make_unique<Engine>(cfg);
    installGame(*engine, game, loader);

    // The first minute (or the first third of a short run) warms up: managers that live across
    // scenes are made, settings are written. After it, a scene must load to the same size each
    // time it comes back.
    const long warmUp = std::min<long>(long(60 / kDt), total / 3);
    // A scene the random player cannot leave is left for it after a while.
    const long stayLimit = std::clamp<long>(total / (3 * sceneCount), 120, 1800);

    std::vector<bool> onceOnly;
    for (const SceneEntry& s : game.scenes) onceOnly.push_back(holdsAudioManager(s.path));

    std::map<int, std::vector<Census>> visits;
    std::vector<int> loadsOf(std::size_t(sceneCount), 0);
    long sceneSince = 0;
    engine->onSceneLoaded = [&](const std::string&, int index) {
        const long frame = long(engine->time().frame);
        visits[index].push_back(census(*engine));
        if (index >= 0 && index < sceneCount) ++loadsOf[std::size_t(index)];
        sceneSince = frame;
    };
    std::string error;
    ASSERT_TRUE(engine->loadSceneNow(0, error)) << error;

    Driver driver(*engine, 20240611);
    std::set<std::string> contentErrors;
    std::size_t logLines = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < total; ++f) {
        driver.beforeFrame();
        engine->step(kDt);
        for (LogLine& l : engine->log().take()) {
            ++logLines;
            if (l.text.rfind("content error", 0) == 0 && contentErrors.size() < 50)
                contentErrors.insert(l.text);
        }
        if (long(engine->time().frame) - sceneSince > stayLimit) {
            // The scene loaded least often so far, the first such after the current one.
            int next = -1;
            for (int k = 1; k <= sceneCount; ++k) {
                const int i = (engine->activeSceneIndex() + k) % sceneCount;
                if (onceOnly[std::size_t(i)] && loadsOf[std::size_t(i)] > 0) continue;
                if (next < 0 || loadsOf[std::size_t(i)] < loadsOf[std::size_t(next)]) next = i;
            }
            if (next >= 0) engine->loadScene(next);
            sceneSince = long(engine->time().frame); // the request itself may be refused
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = double(total) / std::max(seconds, 1e-9);

    std::printf("[soak] %ld frames in %.2f s: %.0f frames per second; %d taps, %d drags, %d "
                "clicks; %zu log lines, %zu distinct content errors\n",
                total, seconds, fps, driver.taps, driver.drags, driver.clicks, logLines,
                contentErrors.size());
    for (const auto& e : contentErrors) std::printf("[soak]   %s\n", e.c_str());
    RecordProperty("frames", int(total));
    RecordProperty("frames_per_second", int(fps));

    for (int i = 0; i < sceneCount; ++i)
        EXPECT_GT(loadsOf[std::size_t(i)], 0)
            << "scene " << i << " (" << game.scenes[std::size_t(i)].name << ") never reached";
    for (const auto& [index, list] : visits) {
        std::size_t most = 0, mostHandles = 0;
        for (const Census& c : list) {
            most = std::max(most, c.objects);
            mostHandles = std::max(mostHandles, c.handles);
        }
        std::printf("[soak] scene %d: %zu loads; objects/handles at the first %zu/%zu, the last "
                    "%zu/%zu, at most %zu/%zu\n",
                    index, list.size(), list.front().objects, list.front().handles,
                    list.back().objects, list.back().handles, most, mostHandles);
        const Census* first = nullptr; // the first visit after the warm-up sets the size
        for (const Census& c : list) {
            if (c.frame < warmUp) continue;
            if (!first) {
                first = &c;
                continue;
            }
            EXPECT_LE(c.objects, first->objects)
                << "scene " << index << " grew between loads at frames " << first->frame << " and "
                << c.frame << ":" << growth(*first, c);
            EXPECT_LE(c.handles, first->handles)
                << "scene " << index << " holds more handles at frame " << c.frame << " than at "
                << first->frame;
        }
    }
    engine.reset();
}

} // namespace
