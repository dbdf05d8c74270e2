// The player's scene pass before any GL call: persistent draw lists of every MeshRenderer under
// the scene roots. Opaque meshes sit in one batch per mesh, each renderer in a fixed slot holding
// its model matrix, normal matrix and colour. A frame rewrites only the slots of the renderers
// the engine's DrawChanges names (moved, shown or hidden, recoloured), so a frame in which
// nothing changed costs nothing per mesh, and tells the GL side which range to upload.
// See-through meshes are kept apart, to be sorted far to near for the camera. The heroine's own
// meshes are not drawn from the lists: the player poses her figure (figure.hpp) from them. Nothing
// allocates once the lists have their size; they are laid out again only when components come or
// go. The tap markers are left out: TouchMarks says how the player draws them.
#pragma once

#include "platform/math.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qt {
class Engine;
class MeshRenderer;
class Transform;
} // namespace qt

namespace qt::player {

using Mat4 = glm::mat4;

/// What one mesh instance hands the GPU (tightly packed floats, as the vertex attributes read it).
struct DrawInstance {
    Mat4 model{0.0f}; // all zero: a hidden slot, whose triangles have no area
    glm::mat3 normal{0.0f};
    Color color{0, 0, 0, 0};
};

class DrawList {
  public:
    /// Meshes by index, the order of the batches; a renderer naming no mesh of the list draws
    /// `fallback`'s (the cube).
    DrawList(std::vector<std::string> meshNames, const std::string& fallback);

    /// One mesh's opaque instances, in scene order. [dirtyBegin, dirtyEnd) changed since the last
    /// markUploaded(); `resized` when the whole batch has to go up again.
    struct Batch {
        std::vector<DrawInstance> instances;
        std::size_t dirtyBegin = 0, dirtyEnd = 0;
        bool resized = true;
        std::size_t visible = 0; // slots that are not hidden
    };
    /// A see-through mesh to draw this frame.
    struct Transparent {
        const DrawInstance* instance;
        int mesh;
        float depth; // along the view direction, from the eye
    };

    /// Bring the lists up to date with the running scene (and track its changes from now on).
    void update(Engine& e);
    const std::vector<Batch>& batches() const { return batches_; }
    /// The see-through meshes far to near as seen from `eye` along `forward`.
    const std::vector<Transparent>& transparent(Vec3 eye, Vec3 forward);
    /// The GL side has the batches as they are now.
    void markUploaded();

    /// Every object with a PlayerController, and the renderers at or under it (her look in the
    /// scene, which the batches leave out).
    struct Heroine {
        const Transform* transform;
        std::vector<const MeshRenderer*> parts;
    };
    const std::vector<Heroine>& heroines() const { return heroines_; }
    /// The batch of mesh `name` (the fallback's for a name the list does not know).
    int meshOf(const std::string& name) const { return meshIndex(name); }

    /// Counts what was drawn differently: bumped by every change of a drawn slot or see-through
    /// mesh and by every layout, so equal counts mean an unchanged picture of the lists.
    std::uint64_t changes() const { return changes_; }

    /// Counts of the work done (for tests and the benchmark): layouts of the whole list, slot
    /// rewrites.
    std::uint64_t layouts() const { return layouts_; }
    std::uint64_t rewrites() const { return rewrites_; }

  private:
    struct Item {
        const MeshRenderer* renderer;
        const Transform* transform;
        std::uint64_t version; // the transform's version the matrices were made at (debug)
        Color color;
        int mesh;
        std::uint32_t slot; // in the batch of `mesh`
        bool visible, seeThrough;
        bool shown;         // holds its slot in the opaque batch
        bool heroine;       // part of a heroine's look: never drawn from the lists
        DrawInstance world; // matrices and colour as last worked out
    };
    void layout(Engine& e);
    /// Debug builds: every item matches its renderer (nothing changed unannounced).
    void verify() const;
    void collect(const Transform& t);
    int meshIndex(const std::string& name) const;
    /// Work out item `i` again from its renderer; `moved` when its transform changed.
    void refresh(std::size_t i, bool moved);
    void writeSlot(Item& it);

    std::vector<std::string> meshNames_;
    int fallback_ = 0;
    std::vector<Item> items_; // scene order
    std::vector<Batch> batches_;
    std::vector<std::size_t> seeThrough_; // items drawn see-through, in scene order
    std::vector<Transparent> sorted_;
    std::vector<const Transform*> chain_, stack_; // scratch, kept between frames
    // Objects whose meshes the player draws its own way (the tap markers): left out.
    std::vector<const Transform*> apart_;
    const Transform* lastParent_ = nullptr; // the parent whose world matrix was worked out last
    Mat4 lastParentWorld_{1.0f};
    std::uint64_t componentChanges_ = ~std::uint64_t(0);
    const void* rootsData_ = nullptr;
    std::size_t rootsSize_ = 0;
    bool relayout_ = true;
    std::uint64_t layouts_ = 0, rewrites_ = 0, changes_ = 0;
    std::vector<Heroine> heroines_;
};

} // namespace qt::player
