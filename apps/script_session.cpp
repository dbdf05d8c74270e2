// Script commands over a host.
#include "script_session.hpp"

#include "drag_gesture.hpp"

#include "field_write.hpp"
#include "script_check.hpp"
#include "subjects.hpp"
#include "tap_aim.hpp"

#include "platform/camera.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <variant>

namespace qt::runner {

// Runs a parsed script against a host, one command after another, and writes what happens as JSON
// lines. runScript makes one Session, which hands each command to the host first and otherwise
// acts on the engine's input, settings, scenes or objects. Game frames are asked of the host,
// which owns the stepping. Session and the engine's scene callback share one Output: log lines it
// prints also feed later log expects, and ids it gathers tell a vanished object from an unknown
// one. Output must be attached to an engine before anything is stamped. A failed expect only marks
// the run, while a fault ends it with the script line.
Json printedSeconds(double t) {
    const double r = std::round(t * 1e6) / 1e6;
    // A whole value becomes an integer so that it prints without a decimal part: 1.9999999 rounds
    // to 2.0 and prints as 2, while 1/60 prints as 0.016667.
    if (r == std::floor(r)) return static_cast<std::int64_t>(r);
    return r;
}

// The callback keeps this Output and a reference to the loader, so both must outlive any load the
// engine makes. Attaching again moves the stamps to the new engine and leaves knownIds and
// logSinceExpect as they were.
void Output::attach(Engine& engine, const ContentLoader& loader, std::function<void()> onLoad) {
    engine_ = &engine;
    engine.onSceneLoaded = [this, &loader, onLoad = std::move(onLoad)](const std::string& name,
                                                                       int index) {
        // Pending log lines go out first, so that what was logged before this point stands ahead
        // of the scene line.
        printLogs();
        Json j = stamp();
        j["scene"] = name;
        j["index"] = index;
        emit(j);
        // Ids are only added, so those of earlier scenes stay known after a change of scene. The
        // host's onLoad comes last and finds them complete.
        for (std::string_view id : loader.lastIds()) knownIds.emplace(id);
        if (onLoad) onLoad();
    };
}

Json Output::stamp() const {
    Json j = Json::object();
    j["frame"] = engine_->time().frame;
    j["t"] = printedSeconds(engine_->time().time);
    return j;
}

void Output::emit(const Json& j) {
    // Scripts are UTF-8 and content is checked JSON, so every text is valid; should one not be, it
    // is printed with replacement characters rather than end the run.
    out_ << j.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void Output::printLogs() {
    for (LogLine& l : engine_->log().take()) {
        Json j = Json::object();
        // The line's own frame and time are used instead of stamp(), since it may have been logged
        // earlier than it is printed.
        j["frame"] = l.frame;
        j["t"] = printedSeconds(l.t);
        j["log"] = l.text;
        emit(j);
        // The text is moved only after the JSON has its copy and is printed; from here on it
        // counts for the next log expect.
        logSinceExpect.push_back(std::move(l.text));
    }
}

namespace {

class Session {
  public:
    Session(ScriptHost& host, Output& out) : host_(host), out_(out) {}

    void command(const Command& c) {
        if (host_.hostCommand(c)) return;
        Engine& e = host_.engine();
        Input& in = e.input();
        using K = Command::Kind;
        switch (c.kind) {
        case K::Frames:
            host_.frames(c.count);
            break;
        case K::Seconds: {
            // Part of a frame counts as a whole one, so 0.1 s at 0.03 s a frame gives 4 frames.
            // The small subtraction absorbs division noise: a quotient of 3.0000000001 stays 3
            // instead of becoming 4.
            const double n = std::ceil(c.seconds / host_.frameTime() - 1e-9);
            // Written as a negated test so that NaN is refused along with values that are too
            // large, before the cast to an integer.
            if (!(n <= double(kMaxFrames)))
                throw RunFault{"seconds asks for more than " + std::to_string(kMaxFrames) +
                               " frames"};
            host_.frames((long long)n);
            break;
        }
        case K::Press:
            // Press, move and release only change the input state. No frame is stepped here, so
            // the script has to ask for frames itself.
            in.setPointer(aim(c.target), true);
            break;
        case K::Move:
            in.setPointerPosition(aim(c.target));
            break;
        case K::Release:
            in.setPointerHeld(false);
            break;
        case K::Tap:
            playTap(host_, aim(c.target));
            break;
        case K::Turn:
        case K::Slide:
            drag(c);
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
            host_.frames(1);
            // The engine is asked for again after the frame, so the release goes to whichever
            // engine the host has by then. The second frame lets the game step with the key up.
            host_.engine().input().setKey(c.name, false);
            host_.frames(1);
            break;
        case K::Click:
            e.queueUiEvent(object(c.target.id), UiEvent::Click);
            break;
        case K::Hover:
            e.queueUiEvent(object(c.target.id), UiEvent::HoverIn);
            break;
        case K::Unhover:
            e.queueUiEvent(object(c.target.id), UiEvent::HoverOut);
            break;
        case K::Call:
            call(c);
            break;
        case K::Setting:
            e.settings().set(c.name, c.intValue);
            break;
        case K::Load:
            load(c);
            break;
        case K::Restart:
            host_.restart();
            break;
        case K::Set:
            writeField(e, object(c.subject.id), c.subject.path, c.value);
            break;
        case K::Inspect: {
            Json j = out_.stamp();
            // A frame subject names no object, so it is answered before the id and path are used.
            if (c.subject.kind == Subject::Kind::Frame) {
                j["inspect"] = "frame";
                j["value"] = frameJson();
                out_.emit(j);
                break;
            }
            j["inspect"] = "@" + c.subject.id;
            if (!c.subject.path.empty()) j["path"] = c.subject.path;
            j["value"] = readSubject(e, c.subject, out_.knownIds);
            out_.emit(j);
            break;
        }
        case K::Expect:
            expect(c);
            break;
        }
    }

    // Set by any expect that fails and not cleared again, so one failure decides the verdict of
    // the whole run.
    bool failed = false;

  private:
    GameObject& object(const std::string& id) {
        GameObject* o = findObject(host_.engine(), id);
        if (!o) {
            // The script's text is parsed so that the lookup uses the id it refers to, as knownIds
            // holds ids alone.
            ObjectRef ref;
            parseObjectRef(id, ref);
            if (out_.knownIds.count(ref.id)) throw RunFault{"object @" + id + " is gone"};
            throw RunFault{"unknown object @" + id};
        }
        return *o;
    }

    // The frame as `inspect frame` prints it: frames stepped, the step each is given, that step
    // after the time scale, and the time scale.
    Json frameJson() {
        const Time& t = host_.engine().time();
        Json v = Json::object();
        v["frame"] = t.frame;
        // Narrowed from double so that it prints with the same float formatting as the two values
        // below.
        v["dt"] = floatJson(float(host_.frameTime()));
        v["deltaTime"] = floatJson(t.deltaTime);
        v["timeScale"] = floatJson(t.timeScale);
        return v;
    }

    // A target without an id is a literal screen point and needs no camera. An object is aimed at
    // where it stands now; the point does not follow it afterwards.
    Vec2 aim(const Target& t) {
        if (t.id.empty()) return t.point;
        GameObject& o = object(t.id);
        Engine& e = host_.engine();
        Camera* cam = e.mainCamera();
        if (!cam) throw RunFault{"no camera to aim at @" + t.id};
        return tapAim(e, *cam, o);
    }

    // Press, one frame; each move, one frame; release, one frame.
    void drag(const Command& c) {
        GameObject& o = object(c.target.id);
        const auto made = c.kind == Command::Kind::Turn ? turnGesture(host_.engine(), o, c.amount)
                                                        : slideGesture(host_.engine(), o, c.amount);
        // The whole gesture is worked out before it is played, so a drag that cannot be made stops
        // here without being played in part.
        if (const auto* fault = std::get_if<GestureFault>(&made)) throw RunFault{fault->message};
        play(host_, std::get<Gesture>(made));
    }

    void call(const Command& c) {
        GameObject& o = object(c.target.id);
        const auto dot = c.name.find('.');
        // Split at the first dot: "Door.Open" gives type "Door" and action "Open".
        const std::string type = c.name.substr(0, dot), action = c.name.substr(dot + 1);
        const TypeInfo* info = host_.engine().types().find(type);
        if (!info) throw RunFault{"unknown component type " + type};
        const ActionInfo* a = info->findAction(action);
        if (!a) throw RunFault{type + " has no public action " + action};
        Component* comp = nullptr;
        // Types are compared by the address of their TypeInfo, so only a component of exactly that
        // type matches. If the object has several, the first one takes the action.
        for (const auto& x : o.components())
            if (x->typeInfo() == info) {
                comp = x.get();
                break;
            }
        if (!comp) throw RunFault{"@" + c.target.id + " has no " + type};
        host_.engine().queueAction(*comp, *a, actionArgument(*a, c.name, c.hasArg, c.arg));
    }

    void load(const Command& c) {
        Engine& e = host_.engine();
        int index = c.intValue;
        if (!c.byIndex) {
            // Stays -1 when no name matches, which leads to the refusal below. With a repeated
            // name the last match is taken.
            index = -1;
            for (std::size_t i = 0; i < e.buildList().size(); ++i)
                if (e.buildList()[i].name == c.name) index = int(i);
        }
        if (index < 0 || index >= int(e.buildList().size())) {
            // The engine logs the refusal; the running scene stays.
            if (c.byIndex)
                e.loadScene(index);
            else
                e.loadScene(c.name);
        } else {
            std::string error;
            // A failed load is logged and does not end the run; a script can check for it with a
            // log expect.
            if (!e.loadSceneNow(index, error)) e.log().write("scene load failed: " + error);
        }
        // Printed now instead of at the next frame, so that an expect on the very next line
        // already sees the messages of this load.
        out_.printLogs();
    }

    void expect(const Command& c) {
        bool ok;
        std::size_t dropped = 0;
        Json actual;
        using SK = Subject::Kind;
        if (c.subject.kind == SK::Log) {
            ok = false;
            // The whole line must equal the expected text; a part of it does not match. One match
            // is enough, even if other lines were dropped.
            for (const auto& l : out_.logSinceExpect) ok = ok || l == c.subject.path;
            actual = ok ? Json(c.subject.path) : Json(nullptr);
            // The count is taken before clear() starts the next window.
            dropped = out_.logSinceExpect.dropped();
            out_.logSinceExpect.clear();
        } else if (c.subject.kind == SK::NoLog || c.subject.kind == SK::LogCount) {
            // Each look at the log starts the next window, whichever form it takes.
            long long n = 0;
            // With two matching lines kept and one line dropped, a count expected to equal 2
            // compares true, yet is reported as failed with dropped 1.
            for (const auto& l : out_.logSinceExpect) n += l == c.subject.path ? 1 : 0;
            actual = n;
            ok = c.subject.kind == SK::NoLog ? n == 0 : compare(actual, c.op, c.value, 0);
            // A count or an absence over lines that were dropped cannot be vouched for.
            dropped = out_.logSinceExpect.dropped();
            if (dropped > 0) ok = false;
            out_.logSinceExpect.clear();
        } else {
            actual = readSubject(host_.engine(), c.subject, out_.knownIds);
            ok = compare(actual, c.op, c.value, c.tolerance);
        }
        // The script goes on after a failed expect, so one run can report several.
        if (!ok) failed = true;
        Json j = out_.stamp();
        j["expect"] = c.text;
        j["ok"] = ok;
        j["actual"] = actual;
        // A failed look that could not see every line says how many it missed.
        if (!ok && dropped > 0) j["dropped"] = dropped;
        out_.emit(j);
    }

    ScriptHost& host_;
    Output& out_;
};

} // namespace

int runScript(const Script& script, ScriptHost& host, Output& out) {
    Session s(host, out);
    for (const Command& c : script.commands) {
        // Each command has its own try, so the error carries the line of the command that raised
        // it. Other exceptions, such as OutputError, pass through to the caller.
        try {
            s.command(c);
        } catch (const SubjectError& e) {
            throw ScriptError(script.file, c.line, e.message);
        } catch (const RunFault& e) {
            throw ScriptError(script.file, c.line, e.message);
        } catch (const LoadError& e) {
            throw ScriptError(script.file, c.line, e.what());
        }
    }
    return s.failed ? 1 : 0;
}

} // namespace qt::runner
