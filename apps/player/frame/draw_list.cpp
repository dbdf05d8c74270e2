// Draw lists kept between frames: the layout walk, the per-frame check of each renderer against
// what its slot holds, and the see-through sort.
#include "player/frame/draw_list.hpp"
#include "player/frame/touch_marks.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include "navigation/player_controller.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace qt::player {

namespace {

// Below this alpha a mesh is not drawn; below the other it is drawn see-through.
constexpr float kInvisibleAlpha = 0.002f;
constexpr float kOpaqueAlpha = 0.999f;

Mat4 localMatrix(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
    m = m * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

bool sameInstance(const DrawInstance& a, const DrawInstance& b) {
    return std::memcmp(&a, &b, sizeof(DrawInstance)) == 0;
}

[[maybe_unused]] bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

DrawList::DrawList(std::vector<std::string> meshNames, const std::string& fallback)
    : meshNames_(std::move(meshNames)) {
    auto it = std::find(meshNames_.begin(), meshNames_.end(), fallback);
    fallback_ = it == meshNames_.end() ? 0 : int(it - meshNames_.begin());
    batches_.resize(std::max<std::size_t>(meshNames_.size(), 1));
}

int DrawList::meshIndex(const std::string& name) const {
    for (std::size_t i = 0; i < meshNames_.size(); ++i)
        if (meshNames_[i] == name) return int(i);
    return fallback_;
}

void DrawList::collect(const Transform& root) {
    static const std::vector<std::unique_ptr<Component>> noComponents;
    // Depth first in child order without recursion (a hostile level may nest deeply): the order
    // the scene lists its objects, which is the order meshes of one kind are drawn in.
    stack_.clear();
    stack_.push_back(&root);
    while (!stack_.empty()) {
        const Transform* t = stack_.back();
        stack_.pop_back();
        if (t->gameObject().getComponent<PlayerController>()) heroines_.push_back({t, {}});
        const bool apart = std::find(apart_.begin(), apart_.end(), t) != apart_.end();
        for (const auto& c : apart ? noComponents : t->gameObject().components())
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                Item it{};
                it.renderer = r;
                it.transform = t;
                it.version = 0;
                it.mesh = meshIndex(r->mesh);
                for (const Transform* up = t; up && !it.heroine; up = up->parent())
                    for (Heroine& h : heroines_)
                        if (h.transform == up) {
                            h.parts.push_back(r);
                            it.heroine = true;
                        }
                items_.push_back(it);
            }
        const auto& ch = t->children();
        for (auto i = ch.rbegin(); i != ch.rend(); ++i) stack_.push_back(*i);
    }
}

void DrawList::layout(Engine& e) {
    ++layouts_;
    ++changes_;
    items_.clear();
    heroines_.clear();
    seeThrough_.clear();
    apart_ = tapMarkerObjects(e);
    for (const Transform* root : e.roots()) collect(*root);
    for (Batch& b : batches_) {
        b.instances.clear();
        b.visible = 0;
        b.resized = true;
    }
    for (Item& it : items_) {
        Batch& b = batches_[std::size_t(it.mesh)];
        it.slot = std::uint32_t(b.instances.size());
        b.instances.emplace_back();
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const_cast<MeshRenderer*>(items_[i].renderer)->drawItem = std::uint32_t(i);
        refresh(i, true);
    }
    componentChanges_ = e.componentChanges();
    rootsData_ = e.roots().data();
    rootsSize_ = e.roots().size();
    relayout_ = false;
}

void DrawList::refresh(std::size_t i, bool moved) {
    ++rewrites_;
    Item& it = items_[i];
    const MeshRenderer& r = *it.renderer;
    const DrawInstance before = it.world;
    const bool visibleBefore = it.visible;
    if (moved) {
        // World matrix from the root down, multiplied in the order a walk from the root would.
        // Siblings share their parent's world matrix: the last one is kept (a level's blocks
        // under its pivot are worked out one after another).
        const Transform* parent = it.transform->parent();
        Mat4 m(1.0f);
        if (parent && parent == lastParent_) {
            m = lastParentWorld_;
        } else if (parent) {
            chain_.clear();
            for (const Transform* t = parent; t; t = t->parent()) chain_.push_back(t);
            for (auto t = chain_.rbegin(); t != chain_.rend(); ++t) m = m * localMatrix(**t);
            lastParent_ = parent;
            lastParentWorld_ = m;
        }
        m = m * localMatrix(*it.transform);
        it.world.model = m;
        it.world.normal = glm::transpose(glm::inverse(glm::mat3(m)));
#ifndef NDEBUG
        it.version = it.transform->version();
#endif
    }
    it.color = r.material.color;
    it.world.color = it.color;
    const bool wasSeeThrough = it.visible && it.seeThrough && !it.heroine;
    it.visible = r.enabled && r.gameObject().activeInHierarchy() && it.color.a > kInvisibleAlpha;
    it.seeThrough = it.color.a < kOpaqueAlpha;
    const bool seeThrough = it.visible && it.seeThrough && !it.heroine;
    // Her look changes the picture only through the figure, which is compared on its own.
    if (!it.heroine && (visibleBefore != it.visible || !sameInstance(before, it.world))) ++changes_;
    if (seeThrough != wasSeeThrough) {
        // Kept in scene order, so that the sort sees the items as a walk of the scene would.
        auto at = std::lower_bound(seeThrough_.begin(), seeThrough_.end(), i);
        if (seeThrough)
            seeThrough_.insert(at, i);
        else
            seeThrough_.erase(at);
    }
    writeSlot(it);
}

void DrawList::writeSlot(Item& it) {
    Batch& b = batches_[std::size_t(it.mesh)];
    const bool shown = it.visible && !it.seeThrough && !it.heroine;
    b.instances[it.slot] = shown ? it.world : DrawInstance{};
    b.visible = b.visible + (shown ? 1 : 0) - (it.shown ? 1 : 0);
    it.shown = shown;
    if (b.dirtyBegin == b.dirtyEnd) {
        b.dirtyBegin = it.slot;
        b.dirtyEnd = it.slot + 1;
    } else {
        b.dirtyBegin = std::min<std::size_t>(b.dirtyBegin, it.slot);
        b.dirtyEnd = std::max<std::size_t>(b.dirtyEnd, it.slot + 1);
    }
}

void DrawList::update(Engine& e) {
    DrawChanges& changes = e.drawChanges();
    // An engine nobody tracked yet is new to the list (a restart makes a fresh one, which may
    // match the last one's counts and even its addresses): lay out from scratch.
    if (!changes.tracking()) relayout_ = true;
    changes.setTracking(true);
    lastParent_ = nullptr; // nothing moves while the list looks, but between two looks anything
    if (relayout_ || e.componentChanges() != componentChanges_ || e.roots().data() != rootsData_ ||
        e.roots().size() != rootsSize_) {
        layout(e);
    } else {
        for (MeshRenderer* r : changes.queued()) {
            // A template's renderer, say, is not in the scene; nor is one the list never saw.
            const std::size_t i = r->drawItem;
            if (i >= items_.size() || items_[i].renderer != r) continue;
            Item& it = items_[i];
            // A renderer that now names another mesh belongs in another batch: lay out again.
            if (r->mesh != meshNames_[std::size_t(it.mesh)] && meshIndex(r->mesh) != it.mesh)
                relayout_ = true;
            refresh(i, true);
        }
        if (relayout_) layout(e);
    }
    changes.clear();
    // The next transform write pushes its renderers again, whether or not physics stepped.
    e.transformClock().endSweep();
#ifndef NDEBUG
    verify();
#endif
}

void DrawList::verify() const {
    for (const Item& it : items_) {
        const MeshRenderer& r = *it.renderer;
        [[maybe_unused]] const bool visible =
            r.enabled && r.gameObject().activeInHierarchy() && r.material.color.a > kInvisibleAlpha;
        assert(visible == it.visible && "a renderer was shown or hidden unannounced");
        assert(sameColor(r.material.color, it.color) && "a colour changed unannounced");
        assert(it.transform->version() == it.version && "a transform moved unannounced");
        assert(meshIndex(r.mesh) == it.mesh && "a mesh changed unannounced");
    }
}

const std::vector<DrawList::Transparent>& DrawList::transparent(Vec3 eye, Vec3 forward) {
    sorted_.clear();
    for (std::size_t i : seeThrough_) {
        const Item& it = items_[i];
        const Vec3 centre(it.world.model[3]);
        sorted_.push_back({&it.world, it.mesh, glm::dot(centre - eye, forward)});
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    return sorted_;
}

void DrawList::markUploaded() {
    for (Batch& b : batches_) {
        b.dirtyBegin = b.dirtyEnd = 0;
        b.resized = false;
    }
}

} // namespace qt::player
