// Two worlds in one process: two bundled levels played through the runner, frame by frame in
// turn, each print what they print alone and pass through the same state in every field.
//
// Each run has a thread of its own, but only one runs at a time: a run hands the turn to the
// other after each of its frames and waits for it to come back, so the frames interleave as one
// thread's would. (State kept per thread would escape this test; src/ keeps none but a scratch
// stack that is empty between calls.)
#include "runner.hpp"
#include "subjects.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qt {
namespace {

struct Play {
    std::string out;                 // what the runner printed
    std::vector<std::size_t> frames; // per frame: a hash of every live object's every field
    int code = -1;
};

struct Level {
    const char* scene;
    const char* script;
};

runner::Options optionsFor(const Level& l, Play& play) {
    const std::string root = QT_SOURCE_DIR;
    runner::Options o;
    o.content = root + "/content/game.json";
    o.scene = l.scene;
    o.script = root + "/content/scenes/" + l.script;
    o.afterFrame = [&play](Engine& e) {
        std::string dump;
        for (const GameObject* g : e.objects()) dump += runner::objectSnapshot(*g).dump();
        play.frames.push_back(std::hash<std::string>{}(dump));
    };
    return o;
}

Play alone(const Level& l) {
    Play p;
    std::ostringstream out, err;
    p.code = runner::run(optionsFor(l, p), out, err);
    p.out = out.str() + err.str();
    return p;
}

// Whose turn it is; a run that has ended hands the rest to the other.
class Turns {
  public:
    void wait(int me) {
        std::unique_lock<std::mutex> hold(lock_);
        moved_.wait(hold, [&] { return turn_ == me || done_[1 - me]; });
    }
    void pass(int me) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            turn_ = 1 - me;
        }
        moved_.notify_all();
        wait(me);
    }
    void finish(int me) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            done_[me] = true;
            turn_ = 1 - me;
        }
        moved_.notify_all();
    }

  private:
    std::mutex lock_;
    std::condition_variable moved_;
    int turn_ = 0;
    bool done_[2] = {false, false};
};

TEST(TwoWorlds, LevelsPlayedInTurnFrameByFramePlayAsTheyDoAlone) {
    const Level levels[2] = {{"level_3", "level_3.script"}, {"level_9", "level_9.script"}};
    const Play solo[2] = {alone(levels[0]), alone(levels[1])};
    for (const Play& p : solo) {
        ASSERT_EQ(p.code, 0) << p.out;
        ASSERT_FALSE(p.frames.empty());
    }
    ASSERT_NE(solo[0].out, solo[1].out);

    Play both[2];
    Turns turns;
    auto play = [&](int me) {
        turns.wait(me);
        runner::Options o = optionsFor(levels[me], both[me]);
        const auto dump = o.afterFrame;
        o.afterFrame = [&, me, dump](Engine& e) {
            dump(e);
            turns.pass(me);
        };
        std::ostringstream out, err;
        both[me].code = runner::run(o, out, err);
        both[me].out = out.str() + err.str();
        turns.finish(me);
    };
    std::thread first(play, 0), second(play, 1);
    first.join();
    second.join();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(levels[i].scene);
        EXPECT_EQ(both[i].code, solo[i].code);
        EXPECT_EQ(both[i].out, solo[i].out);
        ASSERT_EQ(both[i].frames.size(), solo[i].frames.size());
        for (std::size_t f = 0; f < solo[i].frames.size(); ++f)
            ASSERT_EQ(both[i].frames[f], solo[i].frames[f]) << "first differs at frame " << f + 1;
    }
}

} // namespace
} // namespace qt
