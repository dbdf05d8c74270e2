// The player's per-frame UI work (the shown UI collected, then placed on an upright phone) on a
// floor of side × side blocks with a small menu panel: its cost stays the same from one block to
// 10,000; and the same with every text measured by its lines, as the player does. Beside it the
// walk the placement did before (every root's tree, a dynamic_cast per component, to find its
// panels) on the same scenes. And the frame whose components changed somewhere in the scene (a
// block collapsed, a sound source added): the UI's objects found again from the engine's
// per-type index, beside the walk of every object that found them before.
#include "bench_support.hpp"

#include "player/frame/ui_list.hpp"
#include "player/text/text_layout.hpp"
#include "player/ui_placement.hpp"

#include "platform/audio.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A floor and, over it, a card with a title, four buttons with labels and a slider.
qt::Engine& floorWithMenu(int side) {
    static std::map<int, std::unique_ptr<qt::bench::World>> worlds;
    auto& w = worlds[side];
    if (!w) {
        w = std::make_unique<qt::bench::World>();
        qt::bench::loadInto(*w, qt::bench::levelJson({side, 0, -1, 0, false}), "floor-menu");
        qt::Engine& e = *w->engine;
        qt::GameObject& panel = e.createObject("panel");
        e.createObject("card", &panel.transform()).addComponent<qt::Image>().rect =
            qt::Vec4(440, 120, 400, 480);
        auto& title = e.createObject("title", &panel.transform()).addComponent<qt::Text>();
        title.rect = qt::Vec4(460, 530, 360, 50);
        title.text = "Settings";
        for (int i = 0; i < 4; ++i) {
            qt::GameObject& b = e.createObject("button", &panel.transform());
            const qt::Vec4 r(480, 440 - float(i) * 60, 320, 48);
            b.addComponent<qt::Image>().rect = r;
            b.addComponent<qt::Button>().rect = r;
            auto& label = e.createObject("label", &b.transform()).addComponent<qt::Text>();
            label.rect = r;
            label.text = "A button's label";
        }
        e.createObject("slider", &panel.transform()).addComponent<qt::Slider>().rect =
            qt::Vec4(480, 150, 320, 30);
        e.step(0.02f);
    }
    return *w->engine;
}

qt::player::ScreenLayout phone() {
    qt::player::LayoutNeeds needs;
    needs.minTouch = 44 * 3;
    return qt::player::layoutScreen(390 * 3, 844 * 3, qt::Vec2(1280, 720), needs);
}

void BM_UiFrame(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    const qt::player::ScreenLayout l = phone();
    qt::player::UiList list;
    qt::player::UiPlacement placement;
    for (auto _ : state) {
        placement.update(l, list.collect(e));
        benchmark::DoNotOptimize(&placement);
    }
    state.counters["objects"] = double(e.roots().size());
}
BENCHMARK(BM_UiFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with every text measured by its lines in the player's font, as the player places it.
void BM_UiFrameMeasured(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    const qt::player::ScreenLayout l = phone();
    static const qt::player::FontFace face(std::string(QT_BENCH_CONTENT_DIR) +
                                           "/fonts/Comfortaa-Bold.ttf");
    const qt::player::UiPlacement::MeasureText measure = [](const qt::Text& t, float size,
                                                            float width) {
        return qt::player::textHeight(face, t.text, size, width);
    };
    qt::player::UiList list;
    qt::player::UiPlacement placement;
    for (auto _ : state) {
        placement.update(l, list.collect(e), measure);
        benchmark::DoNotOptimize(&placement);
    }
}
BENCHMARK(BM_UiFrameMeasured)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The search for panels as it was: every root with children, its whole tree walked and each
// component asked whether it is UI.
void visitAll(const qt::Transform& t, std::vector<const qt::UiElement*>& out) {
    qt::GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    for (const auto& c : o.components())
        if (auto* u = dynamic_cast<const qt::UiElement*>(c.get()); u && u->enabled)
            out.push_back(u);
    for (const qt::Transform* ch : t.children()) visitAll(*ch, out);
}
void BM_UiFrameRootWalk(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    const qt::player::ScreenLayout l = phone();
    qt::player::UiList list;
    qt::player::UiPlacement placement;
    for (auto _ : state) {
        std::size_t members = 0;
        for (const qt::Transform* root : e.roots()) {
            if (root->children().empty() || !root->gameObject().activeSelf()) continue;
            std::vector<const qt::UiElement*> found;
            for (const qt::Transform* ch : root->children()) visitAll(*ch, found);
            members += found.size();
        }
        benchmark::DoNotOptimize(members);
        placement.update(l, list.collect(e));
        benchmark::DoNotOptimize(&placement);
    }
}
BENCHMARK(BM_UiFrameRootWalk)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A frame on which some component came or went: the list finds the UI's objects again.
void BM_UiRelayout(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    qt::player::UiList list;
    for (auto _ : state) {
        list.forget();
        benchmark::DoNotOptimize(list.collect(e).data());
    }
    state.counters["objects"] = double(e.roots().size());
}
BENCHMARK(BM_UiRelayout)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same as the list found them before: every object of the tree, depth first, a dynamic_cast
// per component.
void BM_UiRelayoutTreeWalk(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    std::vector<qt::GameObject*> found;
    std::vector<const qt::Transform*> stack;
    for (auto _ : state) {
        found.clear();
        for (auto r = e.roots().rbegin(); r != e.roots().rend(); ++r) stack.push_back(*r);
        while (!stack.empty()) {
            const qt::Transform* t = stack.back();
            stack.pop_back();
            qt::GameObject& o = t->gameObject();
            for (const auto& c : o.components())
                if (dynamic_cast<const qt::UiElement*>(c.get())) {
                    found.push_back(&o);
                    break;
                }
            const auto& ch = t->children();
            for (auto i = ch.rbegin(); i != ch.rend(); ++i) stack.push_back(*i);
        }
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_UiRelayoutTreeWalk)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A frame on which a component came elsewhere in the scene (a sound's source added to a block, as
// the audio manager adds its sources): the list finds the UI's objects again, looking first where
// they stood. Registered last, and for a fixed number of frames: the components it adds stay on
// the floor's first block, and each one added spawns the block's others again.
void BM_UiRelayoutOnChange(benchmark::State& state) {
    qt::Engine& e = floorWithMenu(int(state.range(0)));
    qt::GameObject& block = e.roots().front()->gameObject();
    qt::player::UiList list;
    list.collect(e);
    for (auto _ : state) {
        state.PauseTiming();
        block.addComponent<qt::AudioSource>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.collect(e).data());
    }
    state.counters["layouts"] = double(list.layouts());
}
BENCHMARK(BM_UiRelayoutOnChange)->Arg(1)->Arg(100)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
