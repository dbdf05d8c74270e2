// The session recorder: input differences, step by step, as runner script lines.
#include "player/recorder.hpp"

#include "navigation/player_controller.hpp"
#include "platform/reflect_json.hpp"

#include "content/json_text.hpp"

#include <cmath>
#include <sstream>

namespace qt::player {

namespace {

/// Numbers as the script reads them back: the shortest text of the same float.
std::string num(float v) {
    return floatJson(v).dump();
}

std::string point(Vec2 p) {
    return num(p.x) + " " + num(p.y);
}

// Strings go out as quoted JSON, so an empty string argument still gives two quote marks. Empty
// text comes back only when the variant holds none of the three types, and `beforeStep` then
// writes the call without an argument.
std::string argText(const ActionArg& a) {
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return num(*f);
    if (auto* s = std::get_if<std::string>(&a)) return Json(*s).dump();
    return "";
}

/// Ids are how a script names objects; an element without one cannot be named.
std::string idOf(const GameObject& o) {
    return o.id.empty() ? "" : "@" + o.id;
}

/// The #! run line: the game named relative to the recording's folder.
std::string runLine(const std::filesystem::path& file, const std::filesystem::path& gamePath) {
    // The `error_code` overloads report failure through `ec` instead of throwing.
    std::error_code ec;
    const auto dir = std::filesystem::absolute(file, ec).parent_path();
    auto game = std::filesystem::relative(std::filesystem::absolute(gamePath, ec), dir, ec);
    // `relative` gives an empty path when no relative one exists, as between two Windows drives;
    // the absolute path stands in then.
    if (ec || game.empty()) game = std::filesystem::absolute(gamePath, ec);
    const std::string text = game.generic_string();
    return "#! run " +
           (text.find_first_of(" \t\"") == std::string::npos ? text : Json(text).dump()) +
           "\n# Recorded with quarterturn play --record.\n";
}

} // namespace

Recorder::Recorder(std::filesystem::path file, std::filesystem::path game,
                   const std::vector<std::filesystem::path>& inputs)
    : file_(file, inputs, "recording"), lastWrite_(std::chrono::steady_clock::now()) {
    if (!file_.write(runLine(file, game)) || !file_.place()) throw LoadError(file_.error());
}

// The steps counted so far are written before `text`, which keeps the line at its place in time:
// after 30 quiet steps a press comes out as `frames 30`, then the press.
void Recorder::line(const std::string& text) {
    if (frames_ > 0) pending_ += "frames " + std::to_string(frames_) + "\n";
    frames_ = 0;
    pending_ += text + '\n';
}

// Writes at most once a second unless `now` is set. A quiet stretch may thus be split into several
// `frames` lines, whose sum is still the number of steps.
void Recorder::writeOut(bool now) {
    const auto t = std::chrono::steady_clock::now();
    if (!now && t - lastWrite_ < std::chrono::seconds(1)) return;
    lastWrite_ = t;
    if (frames_ > 0) pending_ += "frames " + std::to_string(frames_) + "\n";
    frames_ = 0;
    if (pending_.empty()) return;
    // Only the first error is kept, for `finish` to report. The text is dropped either way, so
    // `pending_` does not grow after a failure.
    if (!file_.write(pending_) && failure_.empty()) failure_ = file_.error();
    pending_.clear();
}

// Forgets the input last seen, so the next step is compared with a pointer at the origin, no keys
// and no axis. The settings part runs on the first call only.
void Recorder::started(Engine& e) {
    pointer_ = Vec2(0, 0);
    held_ = false;
    keys_.clear();
    axis_.reset();
    if (!first_) return;
    first_ = false;
    // The replay starts on an empty data folder: give it the values this session started with,
    // then restart so that the first scene loads with them as it did here.
    const auto& values = e.settings().values();
    if (values.empty()) return;
    pending_ += "# the settings the session started with\n";
    for (const auto& [k, v] : values) pending_ += "setting " + k + ' ' + std::to_string(v) + '\n';
    pending_ += "frames 1\nrestart\n";
}

// Must run before the logic takes the step: it reads the events and actions still pending, and its
// lines have to precede the `frames` count that includes this step.
void Recorder::beforeStep(Engine& e) {
    for (const Engine::PendingUi& u : e.pendingUiEvents()) {
        const char* verb = u.event == UiEvent::Click     ? "click"
                           : u.event == UiEvent::HoverIn ? "hover"
                                                         : "unhover";
        const std::string id = idOf(*u.element);
        // Without an id the event is kept as a script comment, which tells a reader what happened
        // but replays nothing.
        if (id.empty())
            line(std::string("# ") + verb + " on " + u.element->path() + " (it has no id)");
        else
            line(std::string(verb) + " " + id);
    }
    for (const Engine::PendingAction& a : e.pendingActions()) {
        const TypeInfo* info = a.component->typeInfo();
        const std::string id = idOf(a.component->gameObject());
        std::string text = info ? info->name + "." + a.action->name : a.action->name;
        const std::string arg = argText(a.arg);
        if (!arg.empty()) text += " " + arg;
        if (id.empty() || !info)
            line("# call " + text + " on " + a.component->gameObject().path() + " (it has no id)");
        else
            line("call " + id + " " + text);
    }

    const Input& in = e.input();
    const Vec2 p = in.rawPointerPosition();
    const bool held = in.rawPointerHeld();
    // A press carries its own point, so it needs no `move`. A release has none: if the pointer
    // moved in the same step, `move` comes first and `release` follows at the new point.
    if (held && !held_) {
        line("press " + point(p));
    } else if (p != pointer_) {
        line("move " + point(p));
    }
    if (!held && held_) line("release");
    pointer_ = p;
    held_ = held;

    const std::set<std::string>& keys = in.rawKeys();
    // Going from A held to B held writes `key up A`, then `key down B`.
    for (const std::string& k : keys_)
        if (!keys.count(k)) line("key up " + k);
    for (const std::string& k : keys)
        if (!keys_.count(k)) line("key down " + k);
    keys_ = keys;

    const std::optional<Vec2> axis = in.axisOverride();
    if (axis != axis_) line(axis ? "axis " + point(*axis) : "axis off");
    axis_ = axis;

    // Counted after its input lines, so this step falls into the next `frames` line.
    ++frames_;
    writeOut(false);
}

void Recorder::command(const runner::Command& c) {
    using K = runner::Command::Kind;
    // Pointer, key and axis changes are left out here because `beforeStep` finds them in the
    // engine's input; writing them here too would record them twice.
    if (c.kind == K::Setting || c.kind == K::Load || c.kind == K::Restart) line(c.text);
}

bool Recorder::finish(Engine& e, std::string& error) {
    // Flushes the last steps first, so that the expectations below are checked at the end of the
    // replay.
    writeOut(true);
    std::ostringstream out;
    out << "expect scene.name == " << Json(e.activeSceneName()).dump() << '\n';
    if (PlayerController* pc = e.findObjectOfType<PlayerController>()) {
        const std::string id = idOf(pc->gameObject());
        if (!id.empty()) {
            // `currentCube` may be unset; the expectation then compares with `null`.
            const Transform* block = pc->currentCube.get();
            out << "expect " << id << " PlayerController.currentCube == "
                << (block ? objectJson(&block->gameObject()) : Json(nullptr)).dump() << '\n';
            const Vec3 at = pc->transform().position();
            out << "expect " << id << " position ~= [" << num(at.x) << ',' << num(at.y) << ','
                << num(at.z) << "] 0.001\n";
        }
    }
    const auto save = e.settings().get("Save");
    out << "expect setting Save == " << (save ? std::to_string(*save) : "null") << '\n';
    // `finish` is called even after an earlier write failed, but that earlier error is the one
    // reported.
    if (!file_.finish(out.str()) && failure_.empty()) failure_ = file_.error();
    error = failure_;
    return failure_.empty();
}

} // namespace qt::player
