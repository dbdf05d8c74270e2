// The headless runner: one engine, one script, JSON lines out.
#include "runner.hpp"

#include "script_check.hpp"
#include "script_session.hpp"

#include "content/game_file.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/settings.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <unistd.h>

namespace qt::runner {

int firstSceneIndex(const GameFile& game, const std::string& scene) {
    if (scene.empty()) return 0;
    int index = -1;
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        // Digits beyond an int's range name no index of the list either.
        const char* end = scene.data() + scene.size();
        if (std::from_chars(scene.data(), end, index).ec != std::errc())
            index = std::numeric_limits<int>::max();
    } else {
        for (std::size_t i = 0; i < game.scenes.size(); ++i)
            if (game.scenes[i].name == scene) index = int(i);
        if (index < 0) throw LoadError("no scene named \"" + scene + "\" in the build list");
    }
    if (index >= int(game.scenes.size()))
        throw LoadError("scene index " + scene + " is outside the build list");
    return index;
}

std::optional<Vec2> parseScreen(const std::string& s) {
    const auto x = s.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        std::size_t a = 0, b = 0;
        const int w = std::stoi(s.substr(0, x), &a);
        const int h = std::stoi(s.substr(x + 1), &b);
        if (a != x || b != s.size() - x - 1 || w < 1 || h < 1 || w > 16384 || h > 16384)
            return std::nullopt;
        return Vec2(float(w), float(h));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// A fresh folder under the system's temporary folder, removed at the end of the run. Made only
// when no --data-dir is given, so a missing TMPDIR matters only then.
class TempDir {
  public:
    TempDir() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) throw LoadError("cannot make a temporary data folder: " + ec.message());
        std::string tmpl = (base / "quarterturn-XXXXXX").string();
        char* p = mkdtemp(tmpl.data());
        if (!p)
            throw LoadError("cannot make a temporary data folder in " + base.string() + ": " +
                            std::strerror(errno));
        path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The headless host: one engine at a time, frames stepped as fast as they go.
class Headless final : public ScriptHost {
  public:
    /// `unsaved`: what the last settings flush of an engine that goes says when it fails.
    Headless(const Options& o, Output& out, GameFile game, const TypeRegistry& types,
             std::filesystem::path dataDir, std::string& unsaved)
        : opt_(o), out_(out), game_(std::move(game)), types_(types), dataDir_(std::move(dataDir)),
          unsaved_(unsaved) {}

    Engine& engine() override { return *engine_; }
    double frameTime() const override { return opt_.dt; }

    void frames(long long n) override {
        for (long long i = 0; i < n; ++i) {
            engine_->step(float(opt_.dt));
            out_.printLogs();
            if (opt_.afterFrame) opt_.afterFrame(*engine_);
            // A quiet scene writes nothing for many frames; flushing now and then finds a stream
            // that refuses output (a full disk) before a long run plays to its end into nothing.
            const bool flushNow = (i + 1) % 1024 == 0;
            if (out_.failed() || (flushNow && !out_.flush()))
                throw OutputError("the output could not be written");
        }
    }

    void restart() override { boot(); }

    /// A new engine at the first scene (--scene, or index 0). Throws LoadError.
    void boot() {
        EngineConfig cfg;
        cfg.screenSize = opt_.screen;
        cfg.dataDir = dataDir_;
        cfg.seed = opt_.seed;
        cfg.types = types_;
        cfg.unsavedAtExit = [&u = unsaved_](const std::string& said) { u = said; };
        engine_.reset();
        engine_ = std::make_unique<Engine>(cfg);
        installGame(*engine_, game_, loader_);
        if (opt_.screenGiven) engine_->setScreenSize(opt_.screen);
        out_.attach(*engine_, loader_);
        std::string error;
        if (!engine_->loadSceneNow(firstSceneIndex(game_, opt_.scene), error))
            throw LoadError(error);
        out_.printLogs();
    }

  private:
    const Options& opt_;
    Output& out_;
    GameFile game_;
    const TypeRegistry& types_;
    std::filesystem::path dataDir_;
    std::string& unsaved_;
    ContentLoader loader_;
    std::unique_ptr<Engine> engine_;
};

// What the frame step turns into a float: beyond these a run means nothing (and a float cast of
// 1e39 is undefined).
constexpr double kMinDt = 1e-6, kMaxDt = 3600;

} // namespace

void checkFrameTime(double dt) {
    if (!(dt >= kMinDt && dt <= kMaxDt))
        throw LoadError("--dt must be a number of seconds from 0.000001 to 3600");
}

int run(const Options& options, std::ostream& out, std::ostream& err) {
    const TypeRegistry types = gameTypes();
    auto refuse = [&](const std::string& message) {
        out.flush();
        err << message << '\n';
        return 2;
    };
    try {
        checkFrameTime(options.dt);
        // Parse the script first: a bad script runs nothing.
        const Script script = options.script ? readScriptFile(*options.script) : Script{};
        const GameFile game = loadContent(options.content);
        checkScript(script, buildListIds(game, script), types);
        std::optional<TempDir> temp;
        if (!options.dataDir) temp.emplace();
        const std::filesystem::path data = options.dataDir ? *options.dataDir : temp->path();
        Output output(out);
        std::string unsaved;
        int code = 0;
        {
            Headless host(options, output, game, types, data, unsaved);
            host.boot();
            code = runScript(script, host, output);
        } // the engine's last settings flush
        if (!unsaved.empty()) return refuse(unsaved);
        if (!out.flush()) return refuse("the output could not be written");
        return code;
    } catch (const ScriptError& e) {
        return refuse(e.what());
    } catch (const LoadError& e) {
        return refuse(e.what());
    } catch (const OutputError& e) {
        return refuse(e.what());
    } catch (const std::exception& e) {
        // No input may end the run with an abort; what was not foreseen is still one message.
        return refuse(std::string("internal error: ") + e.what());
    }
}

} // namespace qt::runner
