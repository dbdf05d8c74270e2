// The level-complete card and the fades between scenes.
#include "player/scene_transition.hpp"

#include "player/gl_renderer.hpp"
#include "player/text/text_layout.hpp"

#include "navigation/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <cctype>

namespace qt::player {

namespace {
// Seconds: the card coming in over the still level, standing, the cover closing over it; a plain
// load's cover closing; the cover opening on the new scene.
constexpr float kCardIn = 0.3f, kCardHold = 1.3f, kCardOut = 0.35f;
constexpr float kPlainOut = 0.2f, kFadeIn = 0.35f;
const Color kCover(0.95f, 0.93f, 0.88f, 1.0f);
const Color kBand(0.16f, 0.17f, 0.2f, 0.82f);
const Color kTitle(0.99f, 0.96f, 0.88f, 1.0f);
const Color kWord(0.98f, 0.8f, 0.45f, 1.0f);

float ramp(float t, float from, float span) {
    return std::clamp((t - from) / span, 0.0f, 1.0f);
}
} // namespace

std::string SceneTransition::levelName(Engine& e) {
    if (GameObject* o = e.findById("LevelTitle"))
        if (const Text* t = o->getComponent<Text>(); t && !t->text.empty()) return t->text;
    std::string name = e.activeSceneName();
    std::replace(name.begin(), name.end(), '_', ' ');
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void SceneTransition::attach(Engine& e) {
    held_ = -1;
    fadeIn_ = 0;
    e.holdLoad = [this, &e](int index) {
        held_ = index;
        t_ = 0;
        // A level is finished when it hands over to a later scene of the order of play; a
        // restart or a way back to the menu is no completion.
        complete_ = e.findObjectOfType<GameManager>() != nullptr && index > e.activeSceneIndex();
        title_ = complete_ ? levelName(e) : std::string();
        return true;
    };
}

void SceneTransition::update(Engine& e, float dt) {
    if (held_ < 0) {
        fadeIn_ = std::max(0.0f, fadeIn_ - dt);
        return;
    }
    t_ += dt;
    if (t_ < (complete_ ? kCardIn + kCardHold + kCardOut : kPlainOut)) return;
    held_ = -1;
    complete_ = false;
    fadeIn_ = kFadeIn;
    e.applyHeldLoad();
}

std::string SceneTransition::cardText() const {
    return held_ >= 0 && complete_ ? title_ + " complete" : std::string();
}

void SceneTransition::draw(Renderer& r, Vec2 ui) const {
    float cover = 0;
    if (held_ >= 0 && complete_) {
        const float in = ramp(t_, 0, kCardIn);
        // A band across the middle, the level's name on it and "complete" under it.
        const float title = std::clamp(ui.x * 0.085f, 34.0f, 72.0f), word = title * 0.62f;
        const float high = title + word + title * 1.4f;
        const float y = ui.y * 0.5f - high * 0.5f;
        r.rect(Vec4(0, y, ui.x, high), Color(kBand.r, kBand.g, kBand.b, kBand.a * in));
        const float rise = (1.0f - in) * title * 0.3f;
        const Vec4 titleRect(ui.x * 0.05f, y + high * 0.5f + rise, ui.x * 0.9f, title * 1.1f);
        const Vec4 wordRect(ui.x * 0.05f, y + high * 0.5f - word * 1.3f - rise, ui.x * 0.9f,
                            word * 1.1f);
        for (const auto& [text, size, rect, c] :
             {std::tuple{title_, title, titleRect, kTitle},
              std::tuple{std::string("complete"), word, wordRect, kWord}}) {
            const TextBlock b = layoutText(r.face(), text, size, rect, TextAlign::Center, ui);
            for (const TextLine& l : b.lines)
                r.text(l.x, l.bottom, l.text, b.size, Color(c.r, c.g, c.b, c.a * in));
        }
        cover = ramp(t_, kCardIn + kCardHold, kCardOut);
    } else if (held_ >= 0) {
        cover = ramp(t_, 0, kPlainOut);
    } else if (fadeIn_ > 0) {
        cover = fadeIn_ / kFadeIn;
    }
    if (cover > 0) r.rect(Vec4(0, 0, ui.x, ui.y), Color(kCover.r, kCover.g, kCover.b, cover));
}

} // namespace qt::player
