// The collider tree: a bulk-built bounding volume hierarchy (a median split, up to eight colliders
// a leaf, nodes in one array) whose leaves grow when their colliders move, and a loose list for
// colliders that joined since the build.
#include "platform/physics_space.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qt::detail {

namespace {
// A leaf's items are tested one by one, each cheaply; fewer, fuller leaves keep the tree small
// (a node is 32 bytes) and shallow.
constexpr std::int32_t kLeafSize = 8;

Aabb unite(const Aabb& a, const Aabb& b) {
    return Aabb{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
float extent(const Aabb& a) {
    const Vec3 d = a.max - a.min;
    return d.x + d.y + d.z;
}
// The bits of a float, as an unsigned number in the float's order (-0 just below +0).
std::uint32_t orderedBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}
bool contains(const Aabb& outer, const Aabb& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
           glm::all(glm::greaterThanEqual(outer.max, inner.max));
}
} // namespace

void ColliderTree::insert(Collider& c) {
    if (!built_.empty()) releaseBuilt();
    Collider::Body& b = *c.body();
    b.item = -2 - std::int32_t(loose_.size());
    b.leaf = -1;
    loose_.push_back(&c);
}

void ColliderTree::erase(Collider& c) {
    if (!built_.empty()) releaseBuilt();
    Collider::Body& b = *c.body();
    if (b.item >= 0) {
        items_[std::size_t(b.item)] = nullptr;
        --live_;
    } else if (b.item <= -2) {
        const std::size_t at = std::size_t(-2 - b.item);
        Collider* last = loose_.back();
        loose_[at] = last;
        last->body()->item = b.item;
        loose_.pop_back();
    }
    b.item = -1;
    b.leaf = -1;
}

void ColliderTree::moved(Collider& c) {
    if (!built_.empty()) releaseBuilt();
    const Collider::Body& b = *c.body();
    if (b.item < 0) return; // loose colliders are looked at one by one anyway
    Aabb box = boundsOf(b);
    std::int32_t n = b.leaf;
    Node& leaf = nodes_[std::size_t(n)];
    if (contains(Aabb{leaf.min, leaf.max}, box)) return;
    // Grown with room to spare, so that a collider that keeps drifting grows its leaf now and
    // then, not every step; the growth adds up towards the next rebuild.
    const Vec3 size = box.max - box.min;
    const Vec3 pad(0.1f + 0.25f * std::max({size.x, size.y, size.z}));
    box = unite(Aabb{leaf.min, leaf.max}, Aabb{box.min - pad, box.max + pad});
    growth_ += double(extent(box)) - double(extent(Aabb{leaf.min, leaf.max}));
    // Grow the leaf and every ancestor that does not hold the new bounds yet.
    while (n >= 0) {
        Node& node = nodes_[std::size_t(n)];
        const Aabb have{node.min, node.max};
        if (contains(have, box)) break;
        const Aabb grown = unite(have, box);
        node.min = grown.min;
        node.max = grown.max;
        n = parents_[std::size_t(n)];
    }
}

bool ColliderTree::needsRebuild() const {
    const std::size_t dead = items_.size() - live_;
    // Growth is weighed against the leaves' size at the build: rebuilt once the leaves have grown
    // by a tenth of that in all (plus a floor, so that a small tree is not rebuilt for a drift).
    return loose_.size() > 8 + live_ / 64 || growth_ > 64 + 0.1 * builtExtent_ || dead > 64 + live_;
}

void ColliderTree::clear() {
    release(nodes_);
    release(parents_);
    release(items_);
    release(loose_);
    release(built_);
    live_ = 0;
    growth_ = 0;
    builtExtent_ = 0;
}

void ColliderTree::rebuild(const std::vector<Collider*>& all) {
    // What the build reads of each collider is read once, into one array: the splits then work
    // on a compact key array instead of fetching colliders from all over the heap.
    std::vector<BuildItem> in;
    in.reserve(all.size());
    std::size_t still = 0;
    for (const Collider* c : all) {
        if (!c->body()->inWorld()) continue;
        in.push_back(itemOf(*c));
        still += std::size_t(c->body()->moved < 0);
    }
    rebuild(std::move(in), still);
}

void ColliderTree::rebuild(std::vector<BuildItem> items, std::size_t still) {
    clear();
    built_ = std::move(items);
    builtStill_ = still;
    std::vector<BuildItem>& in = built_;
    if (in.empty()) return;

    // A key's order keeps the creation order in its low half from here on; each split writes
    // only the high half.
    std::vector<SplitKey> keys(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        keys[i].order = std::uint32_t(in[i].sequence);
        keys[i].centre = in[i].box.min + in[i].box.max;
        keys[i].item = std::uint32_t(i);
    }
    bins_.resize(in.size());
    spare_.resize(in.size());
    // Every split leaves whole leaves on its left: the tree has the fewest leaves, and exactly
    // 2 leaves - 1 nodes.
    const std::size_t leaves = (in.size() + kLeafSize - 1) / kLeafSize;
    nodes_.reserve(2 * leaves - 1);
    parents_.reserve(2 * leaves - 1);
    items_.reserve(in.size());
    nodes_.push_back({});
    parents_.push_back(-1);
    build(keys.data(), std::int32_t(keys.size()), 0);
    release(bins_);
    release(spare_);
    live_ = items_.size();
    // The build's items in leaf order, so that item i of the tree is entry i: entry k takes
    // item keys[k].item, moved in place cycle by cycle (a placed entry's key points at itself).
    for (std::uint32_t k = 0; k < std::uint32_t(in.size()); ++k) {
        if (keys[k].item == k) continue;
        const BuildItem first = in[k];
        std::uint32_t at = k;
        for (;;) {
            const std::uint32_t from = keys[at].item;
            keys[at].item = at;
            if (from == k) {
                in[at] = first;
                break;
            }
            in[at] = in[from];
            at = from;
        }
    }
}

// Fills node `at` with the items keys[0, n) and returns its bounds.
Aabb ColliderTree::build(SplitKey* keys, std::int32_t n, std::int32_t at) {
    if (n <= kLeafSize) {
        Aabb box = built_[keys[0].item].box;
        for (std::int32_t i = 1; i < n; ++i) box = unite(box, built_[keys[i].item].box);
        nodes_[std::size_t(at)] = Node{box.min, box.max, std::int32_t(items_.size()), n};
        for (std::int32_t i = 0; i < n; ++i) {
            built_[keys[i].item].leaf = at;
            Collider* c = built_[keys[i].item].collider;
            c->body()->item = std::int32_t(items_.size());
            c->body()->leaf = at;
            items_.push_back(c);
        }
        builtExtent_ += double(extent(box));
        return box;
    }
    // Split along the widest spread of centres, near the median: the left side takes half the
    // leaves, each full. Ties fall to the creation order, so the tree does not depend on the
    // order the colliders came in (answers never depend on the tree: equal hits and new
    // stand-ins go by creation order).
    Vec3 cmin = keys[0].centre, cmax = keys[0].centre;
    for (std::int32_t i = 1; i < n; ++i) {
        cmin = glm::min(cmin, keys[i].centre);
        cmax = glm::max(cmax, keys[i].centre);
    }
    const Vec3 spread = cmax - cmin;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const std::int32_t mid = (n + kLeafSize - 1) / kLeafSize / 2 * kLeafSize;
    select(keys, n, mid, axis, cmin[axis], spread[axis]);
    const std::int32_t first = std::int32_t(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    parents_.push_back(at);
    parents_.push_back(at);
    // Left first: the items go to items_ in key order.
    const Aabb left = build(keys, mid, first);
    const Aabb box = unite(left, build(keys + mid, n - mid, first + 1));
    nodes_[std::size_t(at)] = Node{box.min, box.max, first, 0};
    return box;
}

// Puts the `mid` least of keys[0, n) by (centre along `axis`, creation order) first. The keys
// are first sorted into bins by their centre (a bin's number never falls as the centre grows),
// so that only the bin holding the median is ordered item by item.
void ColliderTree::select(SplitKey* keys, std::int32_t n, std::int32_t mid, int axis, float lo,
                          float spread) {
    // One integer orders each item: a grid's items share their centre coordinates by the row,
    // and comparing two fields at every step would cost more than the selection itself.
    auto order = [axis](SplitKey& k) {
        k.order = std::uint64_t(orderedBits(k.centre[axis])) << 32 | (k.order & 0xffffffffu);
    };
    auto byOrder = [](const SplitKey& x, const SplitKey& y) { return x.order < y.order; };
    constexpr int kBins = 64;
    std::uint8_t* bin = bins_.data();
    std::int32_t count[kBins] = {};
    bool binned = spread > 0 && std::isfinite(spread);
    const float scale = binned ? float(kBins) / spread : 0.0f;
    for (std::int32_t i = 0; binned && i < n; ++i) {
        const float at = (keys[i].centre[axis] - lo) * scale;
        binned = at >= 0.0f && at < float(kBins + 1); // not a NaN, nor below the least centre
        if (!binned) break;
        const int b = std::min(int(at), kBins - 1);
        bin[i] = std::uint8_t(b);
        ++count[b];
    }
    if (!binned) {
        for (std::int32_t i = 0; i < n; ++i) order(keys[i]);
        std::nth_element(keys, keys + mid, keys + n, byOrder);
        return;
    }
    int median = 0;
    std::int32_t below = 0;
    while (below + count[median] <= mid) below += count[median++];
    // The bins below the median's to the front, those above it to the back, in one pass
    // through a second list and back: where each key goes is worked out without a branch.
    SplitKey* out = spare_.data();
    std::int32_t at[3] = {0, below, below + count[median]};
    for (std::int32_t i = 0; i < n; ++i) {
        const int side = int(bin[i] >= median) + int(bin[i] > median);
        out[at[side]++] = keys[i];
    }
    std::memcpy(static_cast<void*>(keys), out, std::size_t(n) * sizeof(SplitKey));
    const std::int32_t low = below, high = below + count[median];
    for (std::int32_t k = low; k < high; ++k) order(keys[k]);
    std::nth_element(keys + low, keys + mid, keys + high, byOrder);
}

void ColliderTree::leavesNear(std::int32_t from, const Aabb& box,
                              std::vector<std::int32_t>& out) const {
    out.clear();
    std::int32_t n = built_[std::size_t(from)].leaf;
    out.push_back(n);
    // Every other leaf sits below the sibling of exactly one node on the way up.
    std::int32_t stack[64];
    for (std::int32_t p = parents_[std::size_t(n)]; p >= 0; n = p, p = parents_[std::size_t(p)]) {
        const std::int32_t first = nodes_[std::size_t(p)].first;
        int top = 0;
        stack[top++] = n == first ? first + 1 : first;
        while (top > 0) {
            const std::int32_t at = stack[--top];
            const Node& node = nodes_[std::size_t(at)];
            if (!overlap(box, Aabb{node.min, node.max})) continue;
            if (node.count == 0) {
                stack[top++] = node.first;
                stack[top++] = node.first + 1;
            } else {
                out.push_back(at);
            }
        }
    }
}

bool ColliderTree::rayMeets(const Node& n, const glm::dvec3& o, const glm::dvec3& inv,
                            double limit) {
    double enter = 0, exit = limit;
    for (int i = 0; i < 3; ++i) {
        const double lo = n.min[i], hi = n.max[i];
        if (std::isinf(inv[i])) {
            if (o[i] < lo || o[i] > hi) return false;
            continue;
        }
        double t0 = (lo - o[i]) * inv[i], t1 = (hi - o[i]) * inv[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

} // namespace qt::detail
