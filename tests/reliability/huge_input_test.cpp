// Content far bigger than any level: nesting a million deep, a list of a million numbers where a
// vector goes, tens of thousands of objects and paths. Refusals are quick and clear, big but
// well-formed scenes load in time that grows with their size and run, and unloading them gives
// every handle back.
#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/physics.hpp"

#include "support/scene_slot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace qt;
namespace fs = std::filesystem;

namespace {

class HugeInput : public test::SceneSlotTest {
  protected:
    std::string folder() const override { return "qt-huge"; }
    std::string slotFile() const override { return "big.json"; }
    std::string goodScene() const override {
        return R"({"name": "small", "objects": [{"id": "A"}]})";
    }
    /// Load `text` as scene 1; the error, or "" when it loaded.
    std::string load(const std::string& text) { return loadSlot(text); }
};

TEST_F(HugeInput, DeepNestingIsRefusedWithoutRecursing) {
    const std::size_t depth = 1'000'000;
    for (const auto& [open, close] : {std::pair<std::string, std::string>{"[", "]"},
                                      std::pair<std::string, std::string>{"{\"a\":", "}"}}) {
        std::string text;
        text.reserve(depth * (open.size() + close.size()) + 1);
        for (std::size_t i = 0; i < depth; ++i) text += open;
        text += "0";
        for (std::size_t i = 0; i < depth; ++i) text += close;
        const std::string err = load(text);
        EXPECT_NE(err.find("nesting deeper than 64 levels"), std::string::npos) << err;
        EXPECT_EQ(engine->activeSceneName(), "small");
    }
    // Children nested as deep as the limit allows still load.
    std::string objects = R"({"id": "Leaf"})";
    for (int i = 0; i < 25; ++i)
        objects = R"({"id": "N)" + std::to_string(i) + R"(", "children": [)" + objects + "]}";
    ASSERT_EQ(load(R"({"objects": [)" + objects + "]}"), "");
    ASSERT_NE(engine->findById("Leaf"), nullptr);
    EXPECT_EQ(engine->findById("Leaf")->transform().parent(), &engine->findById("N0")->transform());
}

TEST_F(HugeInput, AMillionNumbersWhereAVectorGoesIsOneShortMessage) {
    std::string list = "[0";
    for (int i = 1; i < 1'000'000; ++i) list += ",1";
    list += "]";
    const std::string err = load(R"({"objects": [{"id": "B", "position": )" + list + "}]}");
    EXPECT_NE(err.find("/objects/0/position: expected a vector [x, y, z], found a list of 1000000"),
              std::string::npos)
        << err.substr(0, 300);
    EXPECT_LT(err.size(), 300u) << "the message quotes the list, not the whole of it";
}

TEST_F(HugeInput, BigScenesLoadRunAndGiveEveryHandleBack) {
    const std::size_t before = engine->handles().live();
    const int objects = 20'000;
    std::string text = R"({"name": "big", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) text += ",";
        text += R"({"id": "O)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i % 100) + ", 0, " + std::to_string(i / 100) +
                R"(], "components": [{"type": "BoxCollider"}]})";
    }
    // One block with 50,000 paths, all to itself.
    text += R"(, {"id": "Hub", "components": [{"type": "Walkable", "possiblePaths": [)";
    for (int i = 0; i < 50'000; ++i) text += std::string(i ? "," : "") + R"({"target": "@Hub"})";
    text += "]}]}]}";
    // How long this takes is measured by the scene-load benchmark (a quadratic list cost showed
    // there as well as here, as minutes); the test checks what loads, runs and is given back.
    ASSERT_EQ(load(text), "");
    EXPECT_EQ(engine->objects().size(), std::size_t(objects) + 1);
    for (int i = 0; i < 3; ++i) engine->step(1.0f / 60);
    const auto hit = engine->physics().raycast(Vec3(50, 10, 50), Vec3(0, -1, 0), kInfinity);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().id, "O5050");

    std::string err;
    ASSERT_TRUE(engine->loadSceneNow(0, err)) << err;
    EXPECT_EQ(engine->objects().size(), 1u);
    EXPECT_EQ(engine->handles().live(), before) << "the big scene left handles behind";
}

} // namespace
