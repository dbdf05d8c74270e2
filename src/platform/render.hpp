// What the logic touches of rendering: renderers with their own material, particle systems, the
// rain effect's flag. Scene materials are named in the scene file's "materials" map.
#pragma once

#include "platform/component.hpp"
#include "platform/material.hpp"
#include "platform/math.hpp"
#include "platform/reflect_decl.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qt {

/// A designer-set material reference: a name from the scene's materials map.
struct MaterialRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

template <> struct KindOf<MaterialRef> {
    static const ValueKind& kind(); // "material name"
};

/// A renderer's own material, named in the scene file by the scene material it copies.
template <> struct KindOf<Material> {
    static const ValueKind& kind(); // "material name"
};

/// The meshes a MeshRenderer may name; a renderer that names another draws a cube.
const std::vector<std::string>& meshNames();

class MeshRenderer final : public Component {
    QT_COMPONENT(MeshRenderer)
    /// "cube", "stair", "cylinder", "cone", "sphere" or "quad".
    std::string mesh = "cube";
    /// This renderer's own material (colour tweens change it, not the scene's).
    Material material;
    /// Where the player's draw list keeps this renderer (its own numbering; not a field).
    std::uint32_t drawItem = ~std::uint32_t(0);
    /// Replace the material with a copy of the scene material `name`.
    /// Precondition: the scene has that material (else a ContentError).
    void setMaterial(const std::string& name);
    /// Turn the renderer on or off (the player's draw lists hear of it).
    void setEnabled(bool on);
    /// Code that writes `mesh`, `material` or `enabled` directly calls this afterwards, so that
    /// the player's draw lists, which look only at what changed, redraw the renderer.
    void markDrawChanged();
    /// A designer-set field was loaded or copied in (the field table calls this).
    void fieldsWritten() { markDrawChanged(); }

    static void reflect(TypeBuilder<MeshRenderer>& t);

  protected:
    void onAttach() override;
    void onDetach() override;

  private:
    friend class DrawChanges;
    std::int32_t drawQueued_ = -1; // place in the engine's DrawChanges, or -1
    bool attached_ = false;        // a scratch copy (the runner's set) has no engine to tell
};

/// The renderers whose drawing may have changed since the player's draw lists last looked: moved
/// (their transform or an ancestor's was written), shown or hidden (their object's activity),
/// recoloured, given another mesh. Nothing is recorded until someone tracks (the player); each
/// renderer is queued once.
class DrawChanges {
  public:
    DrawChanges() = default;
    DrawChanges(const DrawChanges&) = delete;
    DrawChanges& operator=(const DrawChanges&) = delete;

    void setTracking(bool on) { tracking_ = on; }
    bool tracking() const { return tracking_; }
    void touch(MeshRenderer& r);
    /// Every renderer on `o`.
    void touch(const GameObject& o);
    /// A renderer that goes away leaves the queue.
    void remove(MeshRenderer& r);
    const std::vector<MeshRenderer*>& queued() const { return queue_; }
    void clear();

  private:
    std::vector<MeshRenderer*> queue_;
    bool tracking_ = false;
};

class ParticleSystem final : public Component {
    QT_COMPONENT(ParticleSystem)
    bool playOnAwake = false;
    void play() {
        playing_ = true;
        ++playCount_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

    static void reflect(TypeBuilder<ParticleSystem>& t);

  protected:
    void onActivate() override {
        if (playOnAwake && playCount_ == 0) play();
    }

  private:
    bool playing_ = false;
    int playCount_ = 0;
};

/// The full-screen rain image effect on the camera; the logic uses only its enabled flag.
class RainEffect final : public Component {
    QT_COMPONENT(RainEffect)
    static void reflect(TypeBuilder<RainEffect>& t);
};

} // namespace qt
