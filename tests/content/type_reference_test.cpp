// The type reference's facts come from the reflection table: every type a scene file may name
// says which header declares it (from the source folder on, the same in every checkout), and its
// defaults are those of a fresh instance.
#include "content/registry.hpp"
#include "platform/reflect_json.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qt::test {
namespace {

TEST(TypeReference, EveryTypeNamesTheHeaderThatDeclaresIt) {
    const std::filesystem::path root = QT_SOURCE_DIR;
    const TypeRegistry types = gameTypes();
    for (const TypeInfo* type : types.types()) {
        const TypeInfo& t = *type;
        const std::string& name = t.name;
        SCOPED_TRACE(name);
        ASSERT_FALSE(t.source.empty());
        EXPECT_TRUE(std::filesystem::path(t.source).is_relative()) << t.source;
        std::ifstream f(root / t.source);
        ASSERT_TRUE(f) << t.source;
        std::stringstream text;
        text << f.rdbuf();
        const std::string macro = (t.isRecord ? "QT_RECORD(" : "QT_COMPONENT(") + name + ")";
        EXPECT_NE(text.str().find(macro), std::string::npos) << t.source;
    }
}

TEST(TypeReference, SourceNamesStartAtTheSourceFolder) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"/home/dev/quarterturn/src/navigation/walkable.hpp", "src/navigation/walkable.hpp"},
        {"../../src/platform/camera.hpp", "src/platform/camera.hpp"},
        {"src/flow/progress.hpp", "src/flow/progress.hpp"},
        {"/work/src/checkout/src/mechanisms/rotar.hpp", "src/mechanisms/rotar.hpp"},
        {"/work/checkout/tests/support/probe.hpp", "tests/support/probe.hpp"},
    };
    for (const auto& c : cases) EXPECT_EQ(sourceFileName(c.file), c.name) << c.file;
}

TEST(TypeReference, DefaultsAreThoseOfAFreshInstance) {
    const TypeRegistry types = gameTypes();
    const TypeInfo* camera = types.find("Camera");
    ASSERT_TRUE(camera && camera->withFresh);
    const Json d = defaultsOf(*camera);
    EXPECT_EQ(d["orthographic"], true);
    EXPECT_EQ(d["size"], 5);
    EXPECT_EQ(d["fieldOfView"], 60);
    const TypeInfo* path = types.find("WalkPath");
    ASSERT_TRUE(path && path->withFresh);
    EXPECT_EQ(defaultsOf(*path)["active"], true);
}

} // namespace
} // namespace qt::test
