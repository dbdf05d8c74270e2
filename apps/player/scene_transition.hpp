// The moment between two scenes, in the player only: a level finished (the next scene in the
// order of play loaded from a level) shows its name with "complete" over the still level, holds
// it a moment and fades out; every other load fades out and in briefly. The engine's ticks are held
// while the old scene is covered and the load waits (Engine::holdLoad), so the logic runs the same
// frames as without it: only wall time passes.
#pragma once

#include "platform/math.hpp"

#include <string>

namespace qt {
class Engine;
}

namespace qt::player {

class Renderer;

class SceneTransition {
  public:
    /// Asks the engine to hand its loads to this transition (interactive play only).
    void attach(Engine& e);
    /// Real seconds pass (once a shown frame). Applies the held load when the old scene is
    /// covered.
    void update(Engine& e, float realDt);
    /// While true the engine is not stepped: the old scene stands still under the card.
    bool holding() const { return held_ >= 0; }
    /// The card and the fade over the whole window (UI units), after the UI.
    void draw(Renderer& r, Vec2 uiSize) const;
    /// Is a card or a fade over the scene?
    bool covering() const { return holding() || fadeIn_ > 0; }
    /// The card's text while it shows ("Level 1 complete"), else empty.
    std::string cardText() const;
    /// A level's name for its card: the text of its "LevelTitle" Text, else its scene name made
    /// readable ("level_3" → "Level 3").
    static std::string levelName(Engine& e);

  private:
    int held_ = -1;         // the build index waiting to load, or -1
    bool complete_ = false; // the held load finishes a level: the card shows
    std::string title_;
    float t_ = 0;      // seconds into the held part
    float fadeIn_ = 0; // seconds left of the fade into the new scene
};

} // namespace qt::player
