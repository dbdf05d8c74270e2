// The player's scene pass before any GL call, on a 100 × 100 floor (10,000 block meshes): the
// draw lists kept between frames against a floor that walks a flat array of the same items into
// per-mesh instance arrays, and the pass the player had before (the whole tree walked and its
// lists built anew every frame). Also a frame with one block moving, one with the whole floor
// turning, and the UI's collection against the walk of every object. Each case reports the
// operator new calls it made per frame.
#include "bench_support.hpp"
#include "support/counting_new.hpp"

#include "player/frame/draw_list.hpp"
#include "player/frame/ui_list.hpp"

#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using qt::player::DrawInstance;
using qt::player::DrawList;
using qt::player::Mat4;

// The player's built-in meshes, in its order.
const std::vector<std::string> kMeshes{"cube", "stair", "cylinder", "cone", "sphere", "quad"};
// The camera of an isometric level: up and back from the floor, looking down at it.
const qt::Vec3 kEye(-40, 60, -40);
const qt::Vec3 kForward = glm::normalize(qt::Vec3(1, -1.2f, 1));

qt::Engine& floorLevel() {
    static qt::bench::World* w = nullptr;
    if (!w) {
        w = new qt::bench::World;
        qt::bench::loadInto(*w, qt::bench::levelJson({100, 0, -1, 0, false}), "floor");
        for (int i = 0; i < 3; ++i) w->engine->step(0.02f);
    }
    return *w->engine;
}

void reportAllocations(benchmark::State& state, unsigned long long before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(double(qt::counting::calls() - before),
                                                            benchmark::Counter::kAvgIterations);
}

// What the GL side reads each frame: a persistent list brought up to date, the see-through
// meshes sorted, the changed ranges handed over.
void BM_ScenePassDrawLists(benchmark::State& state) {
    qt::Engine& e = floorLevel();
    DrawList list(kMeshes, "cube");
    list.update(e);
    list.markUploaded();
    const auto before = qt::counting::calls();
    for (auto _ : state) {
        list.update(e);
        benchmark::DoNotOptimize(list.transparent(kEye, kForward).data());
        benchmark::DoNotOptimize(list.batches().data());
        list.markUploaded();
    }
    reportAllocations(state, before);
    state.counters["rewrites"] = double(list.rewrites());
}
BENCHMARK(BM_ScenePassDrawLists)->Unit(benchmark::kMicrosecond);

// The same with one block lifted or lowered every frame: its slot is rewritten and uploaded.
void BM_ScenePassOneMover(benchmark::State& state) {
    qt::Engine& e = floorLevel();
    qt::Transform& t = e.findById(qt::bench::blockId(50, 50))->transform();
    DrawList list(kMeshes, "cube");
    list.update(e);
    list.markUploaded();
    const auto before = qt::counting::calls();
    bool up = false;
    for (auto _ : state) {
        up = !up;
        t.setLocalPosition(qt::Vec3(50, up ? 0.5f : 0.0f, 50));
        list.update(e);
        benchmark::DoNotOptimize(list.transparent(kEye, kForward).data());
        benchmark::DoNotOptimize(list.batches().data());
        list.markUploaded();
    }
    t.setLocalPosition(qt::Vec3(50, 0, 50));
    reportAllocations(state, before);
}
BENCHMARK(BM_ScenePassOneMover)->Unit(benchmark::kMicrosecond);

// A quarter turn of the whole level: the 100 × 100 floor under one pivot that turns a little
// every frame, so that every slot is worked out again (its world matrix down the parent chain,
// its normal matrix) and goes up. The turn's write itself (the engine pushing the change to the
// colliders and renderers below) is left out of the timing: it is the frame's, not the pass's.
void BM_ScenePassLevelTurn(benchmark::State& state) {
    static qt::bench::World* w = nullptr;
    if (!w) {
        w = new qt::bench::World;
        qt::bench::loadInto(*w, qt::bench::levelJson({100, 0, -1, 0, false}), "turning");
        qt::GameObject& pivot = w->engine->createObject("pivot");
        const std::vector<qt::Transform*> roots = w->engine->roots();
        for (qt::Transform* t : roots)
            if (t != &pivot.transform()) t->setParent(&pivot.transform());
        w->engine->step(0.02f);
    }
    qt::Engine& e = *w->engine;
    qt::Transform& pivot = e.roots().back()->gameObject().transform();
    DrawList list(kMeshes, "cube");
    list.update(e);
    list.markUploaded();
    const auto before = qt::counting::calls();
    float angle = 0;
    for (auto _ : state) {
        angle += 1.5f;
        state.PauseTiming();
        pivot.setLocalRotation(qt::eulerToQuat(qt::Vec3(0, angle, 0)));
        state.ResumeTiming();
        list.update(e);
        benchmark::DoNotOptimize(list.transparent(kEye, kForward).data());
        benchmark::DoNotOptimize(list.batches().data());
        list.markUploaded();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ScenePassLevelTurn)->Unit(benchmark::kMicrosecond);

// The floor: the same items as a flat array (world matrix, normal matrix, colour, mesh, shown),
// walked every frame into one instance array per mesh and a sorted see-through list, with no
// scene around it and no allocation (the arrays keep their capacity).
struct FlatItem {
    DrawInstance instance;
    int mesh;
    bool shown;
};
void BM_ScenePassFloor(benchmark::State& state) {
    qt::Engine& e = floorLevel();
    std::vector<FlatItem> items;
    for (qt::Component* c : e.componentsOfExactType<qt::MeshRenderer>()) {
        auto* r = static_cast<qt::MeshRenderer*>(c);
        const Mat4 m = glm::translate(Mat4(1.0f), r->transform().position());
        const int mesh = int(std::find(kMeshes.begin(), kMeshes.end(), r->mesh) - kMeshes.begin());
        items.push_back({{m, glm::transpose(glm::inverse(glm::mat3(m))), r->material.color},
                         mesh < int(kMeshes.size()) ? mesh : 0,
                         r->enabled && r->gameObject().activeInHierarchy()});
    }
    struct Transparent {
        const DrawInstance* instance;
        float depth;
    };
    std::vector<std::vector<DrawInstance>> batches(kMeshes.size());
    for (auto& b : batches) b.reserve(items.size());
    std::vector<Transparent> seeThrough;
    seeThrough.reserve(items.size());
    const auto before = qt::counting::calls();
    for (auto _ : state) {
        for (auto& b : batches) b.clear();
        seeThrough.clear();
        for (const FlatItem& it : items) {
            if (!it.shown || it.instance.color.a <= 0.002f) continue;
            if (it.instance.color.a < 0.999f)
                seeThrough.push_back(
                    {&it.instance, glm::dot(qt::Vec3(it.instance.model[3]) - kEye, kForward)});
            else
                batches[std::size_t(it.mesh)].push_back(it.instance);
        }
        std::sort(seeThrough.begin(), seeThrough.end(),
                  [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
        benchmark::DoNotOptimize(batches.data());
        benchmark::DoNotOptimize(seeThrough.data());
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_ScenePassFloor)->Unit(benchmark::kMicrosecond);

// The pass as the player had it: every frame the tree is walked from the roots, each object's
// components are asked whether they are renderers, the world matrices are multiplied down, and
// the opaque and see-through lists are built anew.
struct OldItem {
    const qt::MeshRenderer* renderer;
    Mat4 model;
    float depth;
};
Mat4 localMatrix(const qt::Transform& t) {
    Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
    m = m * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}
void visit(const qt::Transform& t, const Mat4& parent, std::vector<OldItem>& opaque,
           std::vector<OldItem>& transparent) {
    const qt::GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    const Mat4 m = parent * localMatrix(t);
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<const qt::MeshRenderer*>(c.get()); r && r->enabled) {
            const float a = r->material.color.a;
            if (a <= 0.002f) continue;
            (a < 0.999f ? transparent : opaque)
                .push_back({r, m, glm::dot(qt::Vec3(m[3]) - kEye, kForward)});
        }
    for (const qt::Transform* ch : t.children()) visit(*ch, m, opaque, transparent);
}
void BM_ScenePassTreeWalk(benchmark::State& state) {
    qt::Engine& e = floorLevel();
    const auto before = qt::counting::calls();
    for (auto _ : state) {
        std::vector<OldItem> opaque, transparent;
        for (const qt::Transform* root : e.roots()) visit(*root, Mat4(1.0f), opaque, transparent);
        std::sort(transparent.begin(), transparent.end(),
                  [](const OldItem& a, const OldItem& b) { return a.depth > b.depth; });
        // The old pass then worked out each mesh's normal matrix as it drew it.
        for (const OldItem& i : opaque)
            benchmark::DoNotOptimize(glm::transpose(glm::inverse(glm::mat3(i.model))));
        benchmark::DoNotOptimize(opaque.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ScenePassTreeWalk)->Unit(benchmark::kMicrosecond);

// The UI the player draws and points at, on the same floor with a small screen of UI (a panel
// with a title, two buttons with labels and a slider): the list kept between frames against the
// walk of every object the player did before.
qt::Engine& floorWithUi() {
    static qt::bench::World* w = nullptr;
    if (!w) {
        w = new qt::bench::World;
        qt::bench::loadInto(*w, qt::bench::levelJson({100, 0, -1, 0, false}), "floor-ui");
        qt::Engine& e = *w->engine;
        qt::GameObject& canvas = e.createObject("canvas");
        e.createObject("title", &canvas.transform()).addComponent<qt::Text>();
        for (int i = 0; i < 2; ++i) {
            qt::GameObject& b = e.createObject("button", &canvas.transform());
            b.addComponent<qt::Image>();
            b.addComponent<qt::Button>();
            e.createObject("label", &b.transform()).addComponent<qt::Text>();
        }
        e.createObject("slider", &canvas.transform()).addComponent<qt::Slider>();
        e.step(0.02f);
    }
    return *w->engine;
}

void BM_UiListCollect(benchmark::State& state) {
    qt::Engine& e = floorWithUi();
    qt::player::UiList list;
    list.collect(e);
    const auto before = qt::counting::calls();
    for (auto _ : state) benchmark::DoNotOptimize(list.collect(e).data());
    reportAllocations(state, before);
    state.counters["entries"] = double(list.collect(e).size());
}
BENCHMARK(BM_UiListCollect)->Unit(benchmark::kMicrosecond);

void uiVisit(const qt::Transform& t, std::vector<qt::GameObject*>& out) {
    qt::GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (const qt::Transform* ch : t.children()) uiVisit(*ch, out);
}
void BM_UiTreeWalk(benchmark::State& state) {
    qt::Engine& e = floorWithUi();
    const auto before = qt::counting::calls();
    for (auto _ : state) {
        std::vector<qt::GameObject*> objects;
        for (const qt::Transform* root : e.roots()) uiVisit(*root, objects);
        std::vector<qt::player::UiList::Entry> out;
        for (qt::GameObject* o : objects) {
            qt::player::UiList::Entry en{o, {}};
            for (const auto& c : o->components())
                if (auto* u = dynamic_cast<qt::UiElement*>(c.get()); u && u->enabled)
                    en.elements.push_back(u);
            if (!en.elements.empty()) out.push_back(std::move(en));
        }
        benchmark::DoNotOptimize(out.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_UiTreeWalk)->Unit(benchmark::kMicrosecond);

} // namespace
