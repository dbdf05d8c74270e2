// The script driver of the player: the runner's commands with the runner's meaning, each frame
// also rendered to the window. Kept apart from the runner (which owns its own copy) so that the
// headless path stays free of windows; the two share the parser and the subject reader.
#include "player/player_app.hpp"

#include "subjects.hpp"

#include "platform/camera.hpp"

#include <cmath>
#include <cstdint>

namespace qt::player {

int App::runScript(const runner::Script& script) {
    for (const runner::Command& c : script.commands) {
        try {
            command(c);
        } catch (const runner::SubjectError& e) {
            throw runner::ScriptError(script.file, c.line, e.message);
        } catch (const ScriptFault& e) {
            throw runner::ScriptError(script.file, c.line, e.message);
        }
    }
    return failed_ ? 1 : 0;
}

void App::frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        if (!pumpEvents()) throw ScriptFault{"the window was closed"};
        frame(dt_);
        render();
        SDL_GL_SwapWindow(window_);
    }
}

GameObject& App::object(const std::string& id) {
    GameObject* o = engine_->findById(id);
    if (!o) {
        if (knownIds_.count(id)) throw ScriptFault{"object @" + id + " is gone"};
        throw ScriptFault{"unknown object @" + id};
    }
    return *o;
}

Vec2 App::aim(const runner::Target& t) {
    if (t.id.empty()) return t.point;
    GameObject& o = object(t.id);
    Vec3 world = o.transform().position();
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
    if (!cam) throw ScriptFault{"no camera to aim at @" + t.id};
    const Vec3 s = cam->worldToScreenPoint(world, engine_->screenSize());
    return Vec2(s.x, s.y);
}

void App::command(const runner::Command& c) {
    Input& in = engine_->input();
    using K = runner::Command::Kind;
    // F1 is the player's own key (the debug overlay), in a script as at the keyboard.
    if ((c.kind == K::Key || c.kind == K::KeyDown || c.kind == K::KeyUp) && c.name == "F1") {
        if (c.kind != K::KeyUp) debug_ = !debug_;
        if (c.kind == K::Key) frames(2);
        return;
    }
    switch (c.kind) {
    case K::Frames:
        frames(c.count);
        break;
    case K::Seconds:
        frames((long long)std::ceil(c.seconds / double(dt_) - 1e-9));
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
        try {
            boot();
        } catch (const LoadError& e) {
            throw ScriptFault{e.what()};
        }
        break;
    case K::Inspect: {
        Json j = stamp();
        j["inspect"] = "@" + c.subject.id;
        if (!c.subject.path.empty()) j["path"] = c.subject.path;
        j["value"] = runner::readSubject(*engine_, c.subject, knownIds_);
        emit(j);
        break;
    }
    case K::Expect:
        expect(c);
        break;
    }
}

void App::call(const runner::Command& c) {
    GameObject& o = object(c.target.id);
    const auto dot = c.name.find('.');
    const std::string type = c.name.substr(0, dot), action = c.name.substr(dot + 1);
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info) throw ScriptFault{"unknown component type " + type};
    const ActionInfo* a = info->findAction(action);
    if (!a) throw ScriptFault{type + " has no public action " + action};
    Component* comp = nullptr;
    for (const auto& x : o.components())
        if (x->typeInfo() == info) {
            comp = x.get();
            break;
        }
    if (!comp) throw ScriptFault{"@" + c.target.id + " has no " + type};
    if (a->arg != ArgKind::None && !c.hasArg) throw ScriptFault{c.name + " needs an argument"};
    if (a->arg == ArgKind::None && c.hasArg) throw ScriptFault{c.name + " takes no argument"};
    ActionArg arg;
    if (c.hasArg) {
        if (a->arg == ArgKind::String) {
            arg = c.arg.size() >= 2 && c.arg.front() == '"' ? Json::parse(c.arg).get<std::string>()
                                                            : c.arg;
        } else {
            char* end = nullptr;
            const double v = std::strtod(c.arg.c_str(), &end);
            if (end != c.arg.c_str() + c.arg.size() || !std::isfinite(v))
                throw ScriptFault{"bad number " + c.arg};
            if (a->arg == ArgKind::Int) {
                if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
                    throw ScriptFault{"bad integer " + c.arg};
                arg = int(v);
            } else {
                arg = float(v);
            }
        }
    }
    engine_->queueAction(*comp, *a, arg);
}

void App::load(const runner::Command& c) {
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
    if (!engine_->loadSceneNow(index, error)) engine_->log().write("scene load failed: " + error);
    printLogs();
}

void App::expect(const runner::Command& c) {
    bool ok;
    Json actual;
    if (c.subject.kind == runner::Subject::Kind::Log) {
        ok = false;
        for (const auto& l : logSinceExpect_) ok = ok || l == c.subject.path;
        actual = ok ? Json(c.subject.path) : Json(nullptr);
        logSinceExpect_.clear();
    } else {
        actual = runner::readSubject(*engine_, c.subject, knownIds_);
        ok = runner::compare(actual, c.op, c.value, c.tolerance);
    }
    if (!ok) failed_ = true;
    Json j = stamp();
    j["expect"] = c.text;
    j["ok"] = ok;
    j["actual"] = actual;
    emit(j);
}

} // namespace qt::player
