// The sound registry against a real engine: set-up of one source per entry, lookup by exact name
// in list order, restarts, entries that are destroyed or were never set.
#include "audio/audio_manager.hpp"
#include "platform/engine.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qt {
namespace {

// Sound entries and a manager listing them are built in a real engine, and the tests check what
// set-up wires and what playing by name starts. Entries come first, then the manager, whose
// activation runs set-up; a step of the engine then brings the first frame, when the begin-time
// sound starts. Results are read from the play count of each entry's source and from the log lines
// still pending.
class AudioManagerTest : public ::testing::Test {
  protected:
    static std::filesystem::path tempDir() { return test::tempDir("qt_audio_manager_test"); }

    Sound& sound(const std::string& name, const std::string& clip) {
        Sound& s = e.createObject("Sound " + name).addComponent<Sound>();
        s.name = name;
        s.clip = clip;
        s.volume = 1;
        s.pitch = 1;
        return s;
    }

    /// A manager over `entries`, spawned (set-up run) once its list is filled.
    AudioManager& manager(std::vector<Ref<Sound>> entries) {
        GameObject& o = e.createObject("Manager");
        // Inactive while the component is added; otherwise set-up would meet an empty list and
        // give no entry a source.
        o.setActive(false);
        AudioManager& m = o.addComponent<AudioManager>();
        m.sounds = std::move(entries);
        o.setActive(true);
        return m;
    }

    static int sources(const GameObject& o) {
        int n = 0;
        // Each comparison adds 0 or 1, so other components on the object do not count.
        for (const auto& c : o.components()) n += dynamic_cast<AudioSource*>(c.get()) != nullptr;
        return n;
    }

    // The test framework builds a new fixture for each test, so each starts with no objects and
    // none of another test's log lines.
    Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
};

TEST_F(AudioManagerTest, SetUpGivesEachEntryItsOwnSourceAndPlaysNameAtBegin) {
    // The literal word "name" is what the manager looks for at begin, so this entry starts by
    // itself and "click" does not.
    Sound& theme = sound("name", "theme");
    theme.volume = 2.5f;
    theme.pitch = 0.5f;
    theme.loop = true;
    Sound& click = sound("click", "click");
    AudioManager& m = manager({&theme, &click});

    EXPECT_EQ(sources(m.gameObject()), 2);
    EXPECT_TRUE(m.gameObject().survivesLoad());
    EXPECT_EQ(m.instance.get(), &m);
    ASSERT_TRUE(theme.source);
    EXPECT_EQ(&theme.source->gameObject(), &m.gameObject());
    EXPECT_EQ(theme.source->clip, "theme");
    EXPECT_EQ(theme.source->volume, 2.5f);
    EXPECT_EQ(theme.source->pitch, 0.5f);
    EXPECT_TRUE(theme.source->loop);
    EXPECT_NE(theme.source.get(), click.source.get());

    EXPECT_FALSE(theme.source->isPlaying()); // not before its first frame
    e.step(1.0f / 60);
    EXPECT_TRUE(theme.source->isPlaying());
    EXPECT_EQ(click.source->playCount(), 0);
}

TEST_F(AudioManagerTest, PlayTakesTheFirstExactMatchAndRestartsIt) {
    Sound& first = sound("hit", "a");
    Sound& other = sound("Hit", "b");
    Sound& second = sound("hit", "c");
    AudioManager& m = manager({&first, &other, &second});
    e.step(1.0f / 60); // nothing is named "name": begin plays nothing

    m.Play("hit");
    m.Play("hit");
    m.Play("HIT");
    m.Play("");
    // Two of the four calls count: "HIT" and the empty name match no entry, and neither leaves a
    // log line.
    EXPECT_EQ(first.source->playCount(), 2);
    EXPECT_EQ(second.source->playCount(), 0);
    EXPECT_EQ(other.source->playCount(), 0);
    m.Play("Hit");
    EXPECT_EQ(other.source->playCount(), 1);
    EXPECT_TRUE(e.log().pending().empty());
}

TEST_F(AudioManagerTest, ADestroyedEntryIsPassedOverAndItsSourceStaysSilent) {
    Sound& gone = sound("step", "gone");
    Sound& kept = sound("step", "kept");
    AudioManager& m = manager({&gone, &kept});
    // Taken while the entry still exists, as it is the way to the source. The pointer stays good
    // because the manager's object holds the source.
    AudioSource* orphan = gone.source.get();
    e.destroy(gone.gameObject());
    e.step(1.0f / 60);

    m.Play("step");
    EXPECT_EQ(orphan->playCount(), 0); // the source lives on with the manager
    EXPECT_EQ(kept.source->playCount(), 1);
    EXPECT_TRUE(e.log().pending().empty());
}

TEST_F(AudioManagerTest, AnEmptyEntryEndsSetUpThereAndTheManagerStillSurvives) {
    Sound& before = sound("a", "a");
    Sound& after = sound("b", "b");
    AudioManager& m = manager({&before, nullptr, &after});

    EXPECT_TRUE(m.gameObject().survivesLoad());
    EXPECT_TRUE(before.source);
    EXPECT_FALSE(after.source);
    // One source for the first entry and one for the empty entry make 2; a set-up that went on to
    // the third would give 3.
    EXPECT_EQ(sources(m.gameObject()), 2); // the faulty entry's source was added before the fault
    ASSERT_EQ(e.log().pending().size(), 1u);
    EXPECT_NE(e.log().pending()[0].text.find("AudioManager"), std::string::npos);

    m.Play("a");
    // Nothing is checked for "b", which has no source to count plays on; the call only has to
    // return.
    m.Play("b");
    EXPECT_EQ(before.source->playCount(), 1);
}

} // namespace
} // namespace qt
