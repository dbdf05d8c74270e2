// The collider tree: a bulk-built bounding volume hierarchy (a median split, up to four colliders
// a leaf, nodes in one array) whose leaves grow when their colliders move, and a loose list for
// colliders that joined since the build.
#include "platform/physics_space.hpp"

#include <algorithm>

namespace qt::detail {

namespace {
constexpr std::int32_t kLeafSize = 4;

Aabb unite(const Aabb& a, const Aabb& b) {
    return Aabb{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
float extent(const Aabb& a) {
    const Vec3 d = a.max - a.min;
    return d.x + d.y + d.z;
}
bool contains(const Aabb& outer, const Aabb& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
           glm::all(glm::greaterThanEqual(outer.max, inner.max));
}
} // namespace

void ColliderTree::insert(Collider& c) {
    Collider::Body& b = *c.body();
    b.item = -2 - std::int32_t(loose_.size());
    b.leaf = -1;
    loose_.push_back(&c);
}

void ColliderTree::erase(Collider& c) {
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
    live_ = 0;
    growth_ = 0;
    builtExtent_ = 0;
}

void ColliderTree::rebuild(const std::vector<Collider*>& all) {
    std::vector<Collider*> in;
    in.reserve(all.size());
    for (Collider* c : all)
        if (c->body()->inWorld()) in.push_back(c);
    clear();
    if (in.empty()) return;
    std::vector<Aabb> boxes;
    boxes.reserve(in.size());
    for (Collider* c : in) boxes.push_back(boundsOf(*c->body()));
    // Ties of the split are broken by creation order, read here once: the comparisons would
    // otherwise fetch every collider from wherever it sits on the heap.
    std::vector<std::uint64_t> seqs;
    seqs.reserve(in.size());
    for (Collider* c : in) seqs.push_back(c->sequence());
    std::vector<std::int32_t> order(in.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::int32_t(i);
    // A balanced tree with leaves of up to kLeafSize has fewer than 2n / kLeafSize + 1 nodes.
    const std::size_t leaves = (in.size() + kLeafSize - 1) / kLeafSize;
    nodes_.reserve(2 * leaves);
    parents_.reserve(2 * leaves);
    items_.reserve(in.size());
    nodes_.push_back({});
    parents_.push_back(-1);
    build(order, boxes, seqs, 0, std::int32_t(in.size()), 0, in);
    nodes_.shrink_to_fit();
    parents_.shrink_to_fit();
    live_ = items_.size();
    for (const Node& n : nodes_)
        if (n.count > 0) builtExtent_ += double(extent(Aabb{n.min, n.max}));
}

// Fills node `at` with the colliders order[lo, hi).
std::int32_t ColliderTree::build(std::vector<std::int32_t>& order, std::vector<Aabb>& boxes,
                                 const std::vector<std::uint64_t>& seqs, std::int32_t lo,
                                 std::int32_t hi, std::int32_t at,
                                 const std::vector<Collider*>& all) {
    Aabb box = boxes[std::size_t(order[std::size_t(lo)])];
    for (std::int32_t i = lo + 1; i < hi; ++i)
        box = unite(box, boxes[std::size_t(order[std::size_t(i)])]);
    nodes_[std::size_t(at)].min = box.min;
    nodes_[std::size_t(at)].max = box.max;
    if (hi - lo <= kLeafSize) {
        nodes_[std::size_t(at)].first = std::int32_t(items_.size());
        nodes_[std::size_t(at)].count = hi - lo;
        for (std::int32_t i = lo; i < hi; ++i) {
            Collider* c = all[std::size_t(order[std::size_t(i)])];
            c->body()->item = std::int32_t(items_.size());
            c->body()->leaf = at;
            items_.push_back(c);
        }
        return at;
    }
    // Split at the median of the centres along the widest spread of centres; ties fall to the
    // creation order, so the tree (and with it every answer) does not depend on the input order.
    Vec3 cmin(INFINITY), cmax(-INFINITY);
    for (std::int32_t i = lo; i < hi; ++i) {
        const Aabb& b = boxes[std::size_t(order[std::size_t(i)])];
        const Vec3 mid = (b.min + b.max) * 0.5f;
        cmin = glm::min(cmin, mid);
        cmax = glm::max(cmax, mid);
    }
    const Vec3 spread = cmax - cmin;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const std::int32_t mid = lo + (hi - lo) / 2;
    std::nth_element(order.begin() + lo, order.begin() + mid, order.begin() + hi,
                     [&](std::int32_t x, std::int32_t y) {
                         const float cx =
                             boxes[std::size_t(x)].min[axis] + boxes[std::size_t(x)].max[axis];
                         const float cy =
                             boxes[std::size_t(y)].min[axis] + boxes[std::size_t(y)].max[axis];
                         if (cx != cy) return cx < cy;
                         return seqs[std::size_t(x)] < seqs[std::size_t(y)];
                     });
    const std::int32_t first = std::int32_t(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    parents_.push_back(at);
    parents_.push_back(at);
    nodes_[std::size_t(at)].first = first;
    nodes_[std::size_t(at)].count = 0;
    build(order, boxes, seqs, lo, mid, first, all);
    build(order, boxes, seqs, mid, hi, first + 1, all);
    return at;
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
