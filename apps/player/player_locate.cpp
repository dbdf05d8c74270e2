// Where an object shows in the player's window: the inverse of the pointer's way from window
// points into the UI's units or the 3D view's reference screen, for tools that drive the player
// from outside.
#include "player/player_app.hpp"

#include "tap_aim.hpp"

#include "platform/camera.hpp"
#include "platform/reflect_json.hpp"
#include "platform/ui.hpp"

namespace qt::player {

// Turns things the player draws into window points, origin top left, so that an outside tool knows
// where to tap. UI elements go from UI units through the layout, while 3D objects go from the
// reference screen through the renderer's viewport. Both end with a scaling to the size SDL
// reports for the window. An object's first UI component decides; only an object without one needs
// the main camera, and without a camera the answer is empty.
std::optional<Vec2> App::windowPointOf(const std::string& id) {
    if (!engine_) return std::nullopt;
    GameObject* o = engine_->findById(id);
    if (!o) return std::nullopt;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    for (const auto& c : o->components())
        if (const auto* ui = dynamic_cast<const UiElement*>(c.get())) {
            const Vec4 r = ui_.placed(*ui);
            const Vec2 d = layout_.fromUi(Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
            return Vec2(d.x * float(winW) / float(layout_.windowW),
                        d.y * float(winH) / float(layout_.windowH));
        }
    Camera* cam = engine_->mainCamera();
    if (!cam) return std::nullopt;
    // Where the runner's tap aims: on the object, clear of its outline.
    return windowPointOfScreen(runner::tapAim(*engine_, *cam, *o));
}

std::string App::layoutJson() {
    if (!engine_) return "null";
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = float(winW) / float(layout_.windowW),
                sy = float(winH) / float(layout_.windowH);
    Json out = Json::object();
    out["window"] = Json::array({winW, winH});
    if (levelBox_) {
        const Vec2 a = windowPointOfScreen(Vec2(levelBox_->x, levelBox_->w));
        const Vec2 b = windowPointOfScreen(Vec2(levelBox_->z, levelBox_->y));
        out["level"] = Json::array({a.x, a.y, b.x - a.x, b.y - a.y});
    } else {
        out["level"] = nullptr;
    }
    Json targets = Json::array();
    for (const UiLayer::Target& t : ui_.targets(*engine_)) {
        const Vec2 a = layout_.fromUi(Vec2(t.box.x, t.box.y + t.box.w));
        const Vec2 b = layout_.fromUi(Vec2(t.box.x + t.box.z, t.box.y));
        targets.push_back(Json::object(
            {{"id", t.option < 0 ? t.object->id : t.object->id + "#" + std::to_string(t.option)},
             {"box", Json::array({a.x * sx, a.y * sy, (b.x - a.x) * sx, (b.y - a.y) * sy})}}));
    }
    out["targets"] = std::move(targets);
    // Every text a player can see, with its lines' box and its size in CSS pixels (a button's
    // label is a text inside its target).
    Json texts = Json::array();
    for (const UiLayer::ShownText& t : ui_.texts(*engine_, *font_)) {
        const Vec2 a = layout_.fromUi(Vec2(t.box.x, t.box.y + t.box.w));
        const Vec2 b = layout_.fromUi(Vec2(t.box.x + t.box.z, t.box.y));
        texts.push_back(Json::object(
            {{"id", t.object->id},
             {"text", *t.text},
             {"box", Json::array({a.x * sx, a.y * sy, (b.x - a.x) * sx, (b.y - a.y) * sy})},
             {"size", t.size * layout_.uiScale * sy},
             {"cut", t.cut}}));
    }
    out["texts"] = std::move(texts);
    const std::string card = transition_.cardText();
    out["card"] = card.empty() ? Json(nullptr) : Json(card);
    out["covered"] = transition_.covering();
    // The touch marks in the world: each tap marker (its form) and how many drag rings show.
    Json taps = Json::array();
    for (const TouchMarks::Tap& t : marks_.taps())
        taps.push_back(Json::object({{"no", t.unreachable}, {"glow", t.glow}}));
    out["marks"] = Json::object({{"taps", std::move(taps)}, {"rings", int(marks_.rings().size())}});
    GameObject* hover = ui_.hovered();
    out["hover"] = hover ? Json(hover->id) : Json(nullptr);
    // The safe area's insets (top, right, bottom, left) the layout kept to.
    const Vec2 s0 = layout_.fromUi(Vec2(layout_.safe.x, layout_.safe.y + layout_.safe.w));
    const Vec2 s1 = layout_.fromUi(Vec2(layout_.safe.x + layout_.safe.z, layout_.safe.y));
    out["safe"] = Json::array({s0.x * sx, s0.y * sy, (s1.x - s0.x) * sx, (s1.y - s0.y) * sy});
    return out.dump();
}

// Needs the engine and the renderer to exist. With a 1280x720 screen and window and a 2560x1440
// drawable filled by the viewport, (320, 180) becomes drawable pixel (640, 1080), then window
// point (320, 540).
Vec2 App::windowPointOfScreen(Vec2 ref) const {
    const Vec2 screen = engine_->screenSize();
    int winW = 1, winH = 1, drawW = 1, drawH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    const Viewport& v = renderer_->viewport();
    const float px = float(v.x) + ref.x / screen.x * float(v.w);
    const float py = float(drawH) - (float(v.y) + ref.y / screen.y * float(v.h));
    return Vec2(px * float(winW) / float(drawW), py * float(winH) / float(drawH));
}

} // namespace qt::player
