// The headless runner: one engine, one script, JSON lines out.
#include "runner.hpp"

#include "subjects.hpp"

#include "content/game_file.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace qt::runner {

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

// Game seconds as printed: rounded to the microsecond so that sums of float steps read cleanly.
Json seconds(double t) {
    const double r = std::round(t * 1e6) / 1e6;
    if (r == std::floor(r)) return static_cast<std::int64_t>(r);
    return r;
}

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quarterturn-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Fatal {
    std::string message;
};

class Runner {
  public:
    Runner(const Options& o, std::ostream& out) : opt_(o), out_(out) {}

    void start(const GameFile& game, const std::filesystem::path& dataDir) {
        game_ = game;
        dataDir_ = dataDir;
        boot();
    }

    int execute(const Script& script) {
        for (const Command& c : script.commands) {
            try {
                command(c);
            } catch (const SubjectError& e) {
                throw ScriptError(script.file, c.line, e.message);
            } catch (const Fatal& e) {
                throw ScriptError(script.file, c.line, e.message);
            }
        }
        return failed_ ? 1 : 0;
    }

  private:
    void boot() {
        EngineConfig cfg;
        cfg.screenSize = opt_.screen;
        cfg.dataDir = dataDir_;
        cfg.seed = opt_.seed;
        engine_.reset();
        engine_ = std::make_unique<Engine>(cfg);
        installGame(*engine_, game_, loader_);
        if (opt_.screenGiven) engine_->setScreenSize(opt_.screen);
        engine_->onSceneLoaded = [this](const std::string& name, int index) {
            printLogs();
            Json j = stamp();
            j["scene"] = name;
            j["index"] = index;
            emit(j);
            for (const auto& id : loader_.lastIds()) knownIds_.insert(id);
        };
        int index = 0;
        if (!opt_.scene.empty()) {
            bool numeric = opt_.scene.find_first_not_of("0123456789") == std::string::npos;
            if (numeric) {
                index = std::stoi(opt_.scene);
            } else {
                index = -1;
                for (std::size_t i = 0; i < game_.scenes.size(); ++i)
                    if (game_.scenes[i].name == opt_.scene) index = int(i);
                if (index < 0)
                    throw LoadError("no scene named \"" + opt_.scene + "\" in the build list");
            }
            if (index >= int(game_.scenes.size()))
                throw LoadError("scene index " + opt_.scene + " is outside the build list");
        }
        std::string error;
        if (!engine_->loadSceneNow(index, error)) throw LoadError(error);
        printLogs();
    }

    Json stamp() const {
        Json j = Json::object();
        j["frame"] = engine_->time().frame;
        j["t"] = seconds(engine_->time().time);
        return j;
    }

    void emit(const Json& j) { out_ << j.dump() << '\n'; }

    void printLogs() {
        for (LogLine& l : engine_->log().take()) {
            Json j = Json::object();
            j["frame"] = l.frame;
            j["t"] = seconds(l.t);
            j["log"] = l.text;
            emit(j);
            logSinceExpect_.push_back(std::move(l.text));
        }
    }

    void frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            engine_->step(float(opt_.dt));
            printLogs();
        }
    }

    GameObject& object(const std::string& id) {
        GameObject* o = engine_->findById(id);
        if (!o) {
            if (knownIds_.count(id)) throw Fatal{"object @" + id + " is gone"};
            throw Fatal{"unknown object @" + id};
        }
        return *o;
    }

    Vec2 aim(const Target& t) {
        if (t.id.empty()) return t.point;
        GameObject& o = object(t.id);
        Vec3 world = o.transform().position();
        // Blocks are aimed at their walk point (a component that offers "walkPoint").
        for (const auto& c : o.components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || !info->constSelf) continue;
            if (const PropertyInfo* p = info->findProperty("walkPoint")) {
                const Json v = p->get(info->constSelf(c.get()));
                world = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
                break;
            }
        }
        Camera* cam = engine_->mainCamera();
        if (!cam) throw Fatal{"no camera to aim at @" + t.id};
        const Vec3 s = cam->worldToScreenPoint(world, engine_->screenSize());
        return Vec2(s.x, s.y);
    }

    void command(const Command& c) {
        Input& in = engine_->input();
        using K = Command::Kind;
        switch (c.kind) {
        case K::Frames:
            frames(c.count);
            break;
        case K::Seconds:
            frames((long long)std::ceil(c.seconds / opt_.dt - 1e-9));
            break;
        case K::Press:
            in.setPointer(aim(c.target), true);
            break;
        case K::Move:
            in.setPointerPosition(aim(c.target));
            break;
        case K::Release:
            in.setPointerHeld(false);
            break;
        case K::Tap:
            in.setPointer(aim(c.target), true);
            frames(1);
            in.setPointerHeld(false);
            frames(1);
            break;
        case K::Axis:
            in.setAxisOverride(c.axes);
            break;
        case K::AxisOff:
            in.setAxisOverride(std::nullopt);
            break;
        case K::KeyDown:
            in.setKey(c.name, true);
            break;
        case K::KeyUp:
            in.setKey(c.name, false);
            break;
        case K::Key:
            in.setKey(c.name, true);
            frames(1);
            in.setKey(c.name, false);
            frames(1);
            break;
        case K::Click:
            engine_->queueUiEvent(object(c.target.id), UiEvent::Click);
            break;
        case K::Hover:
            engine_->queueUiEvent(object(c.target.id), UiEvent::HoverIn);
            break;
        case K::Unhover:
            engine_->queueUiEvent(object(c.target.id), UiEvent::HoverOut);
            break;
        case K::Call:
            call(c);
            break;
        case K::Setting:
            engine_->settings().set(c.name, c.intValue);
            break;
        case K::Load:
            load(c);
            break;
        case K::Restart:
            boot();
            break;
        case K::Inspect: {
            Json j = stamp();
            j["inspect"] = "@" + c.subject.id;
            if (!c.subject.path.empty()) j["path"] = c.subject.path;
            j["value"] = readSubject(*engine_, c.subject, knownIds_);
            emit(j);
            break;
        }
        case K::Expect:
            expect(c);
            break;
        }
    }

    void call(const Command& c) {
        GameObject& o = object(c.target.id);
        const auto dot = c.name.find('.');
        const std::string type = c.name.substr(0, dot), action = c.name.substr(dot + 1);
        const TypeInfo* info = TypeRegistry::global().find(type);
        if (!info) throw Fatal{"unknown component type " + type};
        const ActionInfo* a = info->findAction(action);
        if (!a) throw Fatal{type + " has no public action " + action};
        Component* comp = nullptr;
        for (const auto& x : o.components())
            if (x->typeInfo() == info) {
                comp = x.get();
                break;
            }
        if (!comp) throw Fatal{"@" + c.target.id + " has no " + type};
        ActionArg arg;
        if (a->arg != ArgKind::None && !c.hasArg) throw Fatal{c.name + " needs an argument"};
        if (a->arg == ArgKind::None && c.hasArg) throw Fatal{c.name + " takes no argument"};
        if (c.hasArg) {
            if (a->arg == ArgKind::String) {
                arg = c.arg.size() >= 2 && c.arg.front() == '"'
                          ? Json::parse(c.arg).get<std::string>()
                          : c.arg;
            } else {
                char* end = nullptr;
                const double v = std::strtod(c.arg.c_str(), &end);
                if (end != c.arg.c_str() + c.arg.size() || !std::isfinite(v))
                    throw Fatal{"bad number " + c.arg};
                if (a->arg == ArgKind::Int) {
                    if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
                        throw Fatal{"bad integer " + c.arg};
                    arg = int(v);
                } else {
                    arg = float(v);
                }
            }
        }
        engine_->queueAction(*comp, *a, arg);
    }

    void load(const Command& c) {
        int index = c.intValue;
        if (!c.byIndex) {
            index = -1;
            for (std::size_t i = 0; i < engine_->buildList().size(); ++i)
                if (engine_->buildList()[i].name == c.name) index = int(i);
            if (index < 0) {
                engine_->loadScene(c.name); // logs the refusal
                printLogs();
                return;
            }
        } else if (index < 0 || index >= int(engine_->buildList().size())) {
            engine_->loadScene(index);
            printLogs();
            return;
        }
        std::string error;
        if (!engine_->loadSceneNow(index, error))
            engine_->log().write("scene load failed: " + error);
        printLogs();
    }

    void expect(const Command& c) {
        bool ok;
        Json actual;
        if (c.subject.kind == Subject::Kind::Log) {
            ok = false;
            for (const auto& l : logSinceExpect_) ok = ok || l == c.subject.path;
            actual = ok ? Json(c.subject.path) : Json(nullptr);
            logSinceExpect_.clear();
        } else {
            actual = readSubject(*engine_, c.subject, knownIds_);
            ok = compare(actual, c.op, c.value, c.tolerance);
        }
        if (!ok) failed_ = true;
        Json j = stamp();
        j["expect"] = c.text;
        j["ok"] = ok;
        j["actual"] = actual;
        emit(j);
    }

    const Options& opt_;
    std::ostream& out_;
    GameFile game_;
    std::filesystem::path dataDir_;
    ContentLoader loader_;
    std::unique_ptr<Engine> engine_;
    std::set<std::string> knownIds_;
    std::vector<std::string> logSinceExpect_;
    bool failed_ = false;
};

std::string readAll(std::istream& in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
    registerAllTypes();
    try {
        if (!(options.dt > 0) || !std::isfinite(options.dt))
            throw LoadError("--dt must be a positive number of seconds");
        // Parse the script first: a bad script runs nothing.
        Script script;
        if (options.script) {
            std::string text;
            if (*options.script == "-") {
                text = readAll(std::cin);
                script = parseScript(text, "<stdin>");
            } else {
                std::ifstream f(*options.script);
                if (!f) throw LoadError(*options.script + ": cannot read the script");
                text = readAll(f);
                script = parseScript(text, *options.script);
            }
        }
        const Json j = readJsonFile(options.content);
        const GameFile game =
            isGameFile(j) ? parseGameFile(j, options.content) : singleSceneGame(options.content);
        TempDir temp;
        std::filesystem::path data = options.dataDir ? *options.dataDir : temp.path();
        if (data.empty()) throw LoadError("cannot make a temporary data folder");
        Runner r(options, out);
        r.start(game, data);
        const int code = r.execute(script);
        out.flush();
        return code;
    } catch (const ScriptError& e) {
        out.flush();
        err << e.what() << '\n';
        return 2;
    } catch (const LoadError& e) {
        out.flush();
        err << e.what() << '\n';
        return 2;
    }
}

} // namespace qt::runner
