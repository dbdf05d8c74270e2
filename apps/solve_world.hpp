// The solver's world: one headless engine at a level, driven by runner script lines so that every
// step it takes can be printed as a script and replayed by `quarterturn test`. It knows when the
// level has come to rest, when it asked for another scene, and what the whole world's state is.
#pragma once

#include "script_session.hpp"

#include "content/game_file.hpp"
#include "content/scene_file.hpp"
#include "platform/engine.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace qt::solve {

struct Setup {
    GameFile game;
    TypeRegistry types;
    int scene = 0; // build index of the level
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 0;
    Vec2 screen{1280, 720};
    bool screenGiven = false;
    std::filesystem::path dataDir; // wiped at every boot: each replay starts from no settings
};

/// The whole world's state, reduced to one number per object so that objects that never come to
/// rest (a wheel turning for ever) can be left out of the comparison.
struct Fingerprint {
    std::vector<std::string> keys;         // object keys ("@id" or path), creation order
    std::vector<std::uint64_t> placements; // each object's transform and active flag
    std::vector<std::uint64_t> fields;     // each object's components and their fields
    std::uint64_t extra = 0;               // scene and settings
    /// One number for the state, without the transforms of `restless` objects.
    std::uint64_t hash(const std::set<std::string>& restless) const;
};

class World final : public runner::ScriptHost {
  public:
    explicit World(const Setup& setup);
    ~World() override;

    Engine& engine() override { return *engine_; }
    double frameTime() const override { return setup_.dt; }
    void frames(long long n) override;
    void restart() override;

    /// A fresh engine at the level, on an empty data folder. Throws LoadError.
    void boot();
    /// Run script lines against the engine. Throws ScriptError.
    void run(const std::string& lines);
    /// Step frames until the level is at rest or has asked for another scene, at most `cap`
    /// frames. Returns the frames stepped.
    long long settle(long long cap, std::set<std::string>& restless);

    /// True once the level asked for another scene: it loaded (`nextScene` names it), or, for a
    /// lone scene file, the load was refused (`refusal` holds the log line).
    bool finished() const { return !nextScene_.empty() || !refusal_.empty(); }
    const std::string& nextScene() const { return nextScene_; }
    const std::string& refusal() const { return refusal_; }
    const Setup& setup() const { return setup_; }

    Fingerprint fingerprint() const;
    /// Frames stepped in all (the cost of the search); `addFrames` counts those of a forked try.
    long long framesStepped() const { return framesStepped_; }
    void addFrames(long long n) { framesStepped_ += n; }
    /// Ids of the blocks the heroine has stood on at any frame of the level (walks included).
    const std::set<std::string>& stood() const { return stood_; }
    void addStood(const std::string& id) { stood_.insert(id); }
    /// Fields ("@Obj Type.field") still changing when an action's wait for rest ran out.
    const std::set<std::string>& unresting() const { return unresting_; }
    void addUnresting(const std::string& field) { unresting_.insert(field); }

  private:
    /// Something is still under way; `late`: the action began a while ago.
    bool busy(bool late) const;
    /// Every field the fingerprint compares, by "@Obj Type.field", as JSON text.
    std::map<std::string, std::string> fieldValues() const;
    /// The fields of `info` the fingerprint compares (not those that remember the last gesture).
    const std::vector<const FieldInfo*>& comparedFields(const TypeInfo& info) const;

    Setup setup_;
    ContentLoader loader_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<runner::Output> output_;
    std::string nextScene_;
    std::string refusal_;
    long long framesStepped_ = 0;
    std::set<std::string> stood_;
    std::set<std::string> unresting_;
    mutable std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> compared_;
};

/// The object key the solver prints and compares: "@id", or the path from the root.
std::string objectKey(const GameObject& o);

} // namespace qt::solve
