// Live reload of the running level.
#include "player/watcher.hpp"

#include "check_scenes.hpp"
#include "reload_keep.hpp"

#include "platform/camera.hpp"

namespace qt::player {

// Reloads the running level once its file has settled on disk. follow() picks the file and records
// its stamp; poll() compares fresh stamps with loaded_ and pending_, then calls reload(), which
// carries the camera and the play state across the load. The level is checked after a successful
// reload, or at the next poll() after follow() takes up a file, and the findings share error_ with
// failed loads.
std::optional<Watcher::Stamp> Watcher::stamp() const {
    std::error_code ec;
    Stamp s;
    s.time = std::filesystem::last_write_time(file_, ec);
    if (ec) return std::nullopt;
    s.size = std::filesystem::file_size(file_, ec);
    if (ec) return std::nullopt;
    return s;
}

void Watcher::follow(const Engine& e) {
    const int index = e.activeSceneIndex();
    if (index < 0 || index >= int(e.buildList().size())) return;
    const std::filesystem::path file = e.buildList()[std::size_t(index)].path;
    if (file == file_ && loaded_) return; // a reload of the same level: its stamp is already set
    file_ = file;
    loaded_ = stamp();
    pending_.reset();
    checkDue_ = true;
}

void Watcher::reportFindings(Engine& e) {
    checkDue_ = false;
    for (const check::Finding& f : check::checkRunning(e)) {
        const std::string line = check::findingLine(f);
        e.log().write("check: " + line);
        // Only the first error is kept, and a message already in error_ wins; every finding still
        // reaches the log.
        if (f.severity == check::Severity::Error && error_.empty()) error_ = line;
    }
}

bool Watcher::poll(Engine& e, double now) {
    if (checkDue_) reportFindings(e);
    if (file_.empty() || now - lastPoll_ < kPollInterval) return false;
    lastPoll_ = now;
    const auto s = stamp();
    if (!s || s == loaded_) {
        pending_.reset();
        return false;
    }
    // With size 100 loaded, looks that read 140, 180 and 180 set pending_ twice and reload on the
    // third.
    if (s != pending_) { // still being written, or just changed: look again next time
        pending_ = s;
        return false;
    }
    pending_.reset();
    // Set before the load and whatever its outcome, so a broken file is tried once, not at every
    // look.
    loaded_ = s;
    reload(e);
    return true;
}

bool Watcher::reload(Engine& e) {
    // The camera stays where the designer has it; a load would put it back where the file says.
    struct Shot {
        Vec3 position;
        Quat rotation;
        bool orthographic;
        float size, fieldOfView;
    };
    std::optional<Shot> shot;
    if (const Camera* cam = e.mainCamera())
        shot = Shot{cam->transform().position(), cam->transform().rotation(), cam->orthographic,
                    cam->size, cam->fieldOfView};
    // Must be read before the load replaces the level; restorePlay() finds the objects again by
    // id.
    const runner::PlayState play = runner::keepPlay(e);
    std::string error;
    if (!e.loadSceneNow(e.activeSceneIndex(), error)) {
        error_ = error;
        e.log().write("live reload: " + error + " (the previous level keeps running)");
        return false;
    }
    // Cleared before reportFindings(), which would otherwise keep the old message.
    error_.clear();
    if (Camera* cam = e.mainCamera(); cam && shot) {
        cam->transform().setPosition(shot->position);
        cam->transform().setRotation(shot->rotation);
        cam->orthographic = shot->orthographic;
        cam->size = shot->size;
        cam->fieldOfView = shot->fieldOfView;
    }
    runner::restorePlay(e, play);
    e.log().write("live reload: " + file_.filename().string() + " reloaded");
    reportFindings(e);
    return true;
}

} // namespace qt::player
