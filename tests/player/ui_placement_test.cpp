// The UI's placement on windows of many shapes, with the bundled menu, a level's pause menu and
// level 4's buttons and hint: on a touch screen every target a fingertip each way, inside the safe
// area, apart from the others and clear of an open panel, a dropdown's list on the screen, a column
// that loses a row keeping the rest in place; on the desktop every element exactly where it was
// designed. Then the stack rule on its own.
#include "player/ui_placement.hpp"

#include "support/source_scenes.hpp"

#include "platform/engine.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qt::player {
namespace {

std::string show(Vec4 b) {
    return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.z) +
           ", " + std::to_string(b.w) + "]";
}

bool overlaps(Vec4 a, Vec4 b, float by) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > by &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > by;
}

bool spans(Vec4 r) {
    return (r.x <= 40 && r.x + r.z >= 1240) || (r.y <= 40 && r.y + r.w >= 680);
}

bool within(Vec4 inner, Vec4 outer, float by = 0.01f) {
    return inner.x >= outer.x - by && inner.y >= outer.y - by &&
           inner.x + inner.z <= outer.x + outer.z + by &&
           inner.y + inner.w <= outer.y + outer.w + by;
}

// A window as a browser reports it: CSS pixels, device pixels a CSS pixel, safe-area insets
// (top, right, bottom, left, CSS pixels) and the touch size (0: a mouse).
struct Window {
    const char* name;
    float w, h, dpr;
    Vec4 insets;
    float touch;
};

ScreenLayout layoutOf(const Window& win) {
    LayoutNeeds needs;
    needs.insets = Vec4(win.insets.w, win.insets.x, win.insets.y, win.insets.z) * win.dpr;
    needs.minTouch = win.touch * win.dpr;
    return layoutScreen(int(win.w * win.dpr), int(win.h * win.dpr), Vec2(1280, 720), needs);
}

class UiPlacementTest : public test::SourceScenesTest {
  protected:
    std::vector<std::pair<std::string, std::string>> scenes() const override {
        return {{"menu", "content/scenes/menu.scene.json"},
                {"level_1", "content/scenes/level_1.scene.json"},
                {"level_4", "content/scenes/level_4.scene.json"}};
    }
    std::string folder() const override { return "qt-placement"; }
    void load(int index) {
        ASSERT_NO_FATAL_FAILURE(loadScene(index));
        list.forget();
        engine->step(1.0f / 60);
    }
    // A press on a button, as the pointer gives it.
    void click(const char* id) {
        GameObject* o = engine->findById(id);
        ASSERT_NE(o, nullptr) << id;
        engine->queueUiEvent(*o, UiEvent::Click);
        engine->step(1.0f / 60);
    }
    std::map<std::string, Vec4> targets() {
        std::map<std::string, Vec4> out;
        for (const auto& t : placement.targets(list.collect(*engine))) out[t.object->id] = t.box;
        return out;
    }

    // One screen on one window: what a finger can press there is as it should be.
    std::map<std::string, Vec4> checkScreen(const ScreenLayout& l, const std::string& what,
                                            const std::vector<std::string>& offered) {
        SCOPED_TRACE(what);
        placement.update(l, list.collect(*engine));
        const auto shown = list.collect(*engine);
        const auto found = targets();
        for (const std::string& id : offered) EXPECT_TRUE(found.count(id)) << id << " not offered";
        for (const auto& [id, box] : found) {
            SCOPED_TRACE(id + " " + show(box));
            EXPECT_GE(box.z, l.minTouch - 0.01f);
            EXPECT_GE(box.w, l.minTouch - 0.01f);
            if (l.minTouch > 0) {
                EXPECT_TRUE(within(box, l.safe));
            }
            for (const auto& [other, o] : found)
                if (other > id) {
                    EXPECT_FALSE(overlaps(box, o, 0.01f)) << "over " << other;
                }
        }
        // An open dropdown's list: each row a fingertip too, and on the screen.
        for (const auto& en : shown)
            if (const Dropdown* d = en.object->getComponent<Dropdown>();
                d && !placement.setAside(*en.object))
                for (std::size_t i = 0; i < d->options.size(); ++i) {
                    const Vec4 row = placement.optionRow(*d, i);
                    SCOPED_TRACE(en.object->id + " row " + std::to_string(i) + " " + show(row));
                    EXPECT_GE(row.w, l.minTouch - 0.01f);
                    EXPECT_TRUE(within(row, l.safe));
                }
        // What shows is what takes the finger: a target's face and label lie in its box; and
        // nothing outside an open panel shows over it.
        for (const auto& en : shown) {
            if (placement.setAside(*en.object)) continue;
            const auto t = found.find(en.object->id);
            for (const UiElement* u : en.elements)
                if (t != found.end()) {
                    EXPECT_TRUE(within(placement.placed(*u), t->second)) << en.object->id;
                }
        }
        for (const Transform* root : engine->roots()) {
            if (root->children().empty() || !root->gameObject().activeSelf()) continue;
            const GameObject* card = nullptr;
            for (const Transform* ch : root->children())
                if (const Image* im = ch->gameObject().getComponent<Image>();
                    im && !spans(im->rect)) {
                    card = &ch->gameObject();
                    break;
                }
            if (!card) continue;
            const Vec4 cardBox = placement.placed(*card->getComponent<Image>());
            for (const auto& en : shown) {
                if (placement.setAside(*en.object) || en.object->transform().parent()) continue;
                for (const UiElement* u : en.elements)
                    if (!spans(u->rect)) {
                        EXPECT_FALSE(overlaps(placement.placed(*u), cardBox, 0.5f))
                            << en.object->id << " shows over " << card->id;
                    }
            }
        }
        return found;
    }

    UiList list;
    UiPlacement placement;
};

// Lines as a font about half as wide as it is high sets them, each a line's size high.
float roughLines(const Text& t, float size, float width) {
    const float perLine = std::max(std::floor(width / (size * 0.5f)), 1.0f);
    return std::ceil(float(t.text.size()) / perLine) * size;
}

const Window kWindows[] = {
    {"phone upright", 390, 844, 3, Vec4(0), 44},
    {"phone on its side", 844, 390, 3, Vec4(0), 44},
    {"phone upright, notch and home bar", 390, 844, 3, Vec4(47, 12, 34, 20), 44},
    {"phone on its side, notch and home bar", 844, 390, 3, Vec4(0, 47, 21, 47), 44},
    {"small phone upright", 320, 568, 2, Vec4(0), 44},
    {"small phone on its side", 568, 320, 2, Vec4(20, 0, 0, 0), 44},
    {"wide phone on its side", 915, 412, 2.625f, Vec4(0, 30, 0, 30), 44},
    {"small phone 360 upright", 360, 640, 2, Vec4(0), 44},
    {"small phone 360 on its side", 640, 360, 2, Vec4(0), 44},
    {"tablet upright", 768, 1024, 2, Vec4(0), 44},
    {"tablet on its side", 1024, 768, 2, Vec4(0), 44},
    {"tall tablet upright", 820, 1180, 2, Vec4(0), 44},
    {"tall tablet on its side", 1180, 820, 2, Vec4(0), 44},
    {"touch screen of the reference's shape", 1280, 720, 1, Vec4(0), 44},
    {"desktop", 1280, 720, 1, Vec4(0), 0},
};

const std::vector<std::string> kMainColumn = {"NewButton",      "ContinueButton", "ChaptersButton",
                                              "SettingsButton", "AboutButton",    "ControlsButton",
                                              "StudioButton",   "ExitButton"};

struct Opens {
    const char* button;
    const char* back;
    std::vector<std::string> offered;
};
const Opens kPanels[] = {
    {"ChaptersButton", "ChapterBack", {"Ch1", "Ch2", "Ch3", "ChapterBack"}},
    {"SettingsButton", "SettingsBack", {"VolumeSlider", "QualityDropdown", "SettingsBack"}},
    {"AboutButton", "AboutBack", {"AboutBack"}},
    // The Keys tab shows only once a key has been pressed.
    {"ControlsButton", "ControlsBack", {"TabTouch", "TabParts", "ControlsBack"}},
    {"StudioButton", "StudioBack", {"PhotoButton", "SocialButton", "StudioBack"}},
    {"ExitButton", "NoButton", {"YesButton", "NoButton"}},
};

TEST_F(UiPlacementTest, EveryMenuScreenAndThePauseMenuOnWindowsOfEveryShape) {
    for (const Window& win : kWindows) {
        SCOPED_TRACE(win.name);
        const ScreenLayout l = layoutOf(win);
        load(0);
        const auto main = checkScreen(l, "the main column", kMainColumn);
        for (const Opens& o : kPanels) {
            click(o.button);
            const auto open = checkScreen(l, o.button, o.offered);
            // The column's buttons still shown keep their places.
            for (const std::string& id : kMainColumn)
                if (open.count(id)) {
                    EXPECT_TRUE(within(open.at(id), main.at(id))) << id;
                }
            click(o.back);
            EXPECT_EQ(checkScreen(l, std::string("back from ") + o.button, kMainColumn), main);
        }
        load(1);
        checkScreen(l, "level 1", {"PauseButton"});
        click("PauseButton");
        checkScreen(l, "the pause menu", {"ResumeButton", "RestartButton", "MenuButton"});
        load(2); // a pair of buttons by the bottom edge, too narrow to flow
        const auto buttons =
            checkScreen(l, "level 4", {"GrowButton", "ShrinkButton", "PauseButton"});
        // Its hint, in as many lines as a narrow window wraps it to, shows clear of them.
        placement.update(l, list.collect(*engine), roughLines);
        const GameObject& hint = *engine->findById("Hint");
        EXPECT_FALSE(placement.setAside(hint));
        const Text& text = *hint.getComponent<Text>();
        const Vec4 at = placement.placed(text);
        const float tall = std::max(at.w, roughLines(text, placement.textSize(text), at.z));
        const Vec4 lines(at.x, std::max(at.y + (at.w - tall) * 0.5f, 0.0f), at.z, tall);
        EXPECT_TRUE(within(lines, l.safe)) << show(lines);
        for (const auto& [id, box] : targets())
            EXPECT_FALSE(overlaps(lines, box, 0.5f))
                << id << " at " << show(box) << ", the hint at " << show(lines);
    }
}

TEST_F(UiPlacementTest, OnTheDesktopEveryElementIsWhereItWasDesigned) {
    const ScreenLayout l = layoutOf(kWindows[std::size(kWindows) - 1]);
    ASSERT_EQ(l.minTouch, 0);
    load(0);
    for (const char* open :
         {"", "ChaptersButton", "SettingsButton", "StudioButton", "ExitButton"}) {
        SCOPED_TRACE(open);
        if (*open) click(open);
        placement.update(l, list.collect(*engine));
        for (const auto& en : list.collect(*engine)) {
            EXPECT_FALSE(placement.setAside(*en.object));
            for (const UiElement* u : en.elements) {
                const Vec4 at = placement.placed(*u);
                EXPECT_TRUE(at == u->rect) << en.object->id << " at " << show(at);
                EXPECT_EQ(placement.scaleOf(*u), 1.0f);
            }
            if (const Dropdown* d = en.object->getComponent<Dropdown>())
                for (std::size_t i = 0; i < d->options.size(); ++i) {
                    const Vec4 r = d->rect;
                    EXPECT_TRUE(placement.optionRow(*d, i) ==
                                Vec4(r.x, r.y - r.w * float(i + 1), r.z, r.w));
                }
        }
    }
}

// The stack rule: rows (top to bottom) and how far down they may reach, to the columns they
// come out in (0: left as they are).
TEST(FlowStack, SpreadsOrFlowsIntoColumnsOnlyAsFarAsItMust) {
    auto column = [](int n, float h, float gap) {
        std::vector<Vec4> rows;
        for (int i = 0; i < n; ++i) rows.emplace_back(100, 500 - float(i) * (h + gap), 340, h);
        return rows;
    };
    const std::vector<Vec4> pair = {Vec4(1150, 110, 110, 56), Vec4(1150, 40, 110, 56)};
    struct Case {
        const char* what;
        std::vector<Vec4> rows;
        float need, floor, ceiling;
        int columns;   // 0: left as they are
        float top = 0; // where the stack's top goes (0: where it was)
    } cases[] = {
        {"high enough already", column(8, 48, 8), 40, 0, 1e30f, 0},
        {"room below: one column, spread", column(8, 48, 8), 54, 0, 1e30f, 1},
        {"no room below: two columns", column(8, 48, 8), 81, 52, 600, 2},
        {"less room, none above: three", column(9, 48, 8), 100, 52, 548, 3},
        {"columns too narrow for a finger", column(8, 48, 8), 200, 52, 600, 0},
        {"a narrow pair by the bottom edge rises", pair, 81, 8, 600, 1, 8 + 2 * 81 + 14},
        {"and with no room above stays", pair, 81, 8, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec4> out = flowStack(c.rows, c.need, c.floor, c.ceiling);
        if (c.columns == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), c.rows.size());
        const Vec4 first = c.rows.front();
        const float top = c.top > 0 ? c.top : first.y + first.w;
        std::vector<float> lefts;
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(show(out[i]));
            EXPECT_GE(out[i].w, c.need - 0.01f);
            EXPECT_GE(out[i].z, c.need - 0.01f);
            EXPECT_GE(out[i].y, c.floor - 0.01f);
            EXPECT_LE(out[i].y + out[i].w, std::min(top, c.ceiling) + 0.01f);
            EXPECT_GE(out[i].x, first.x - 0.01f); // inside the stack's own width
            EXPECT_LE(out[i].x + out[i].z, first.x + first.z + 0.01f);
            if (std::find(lefts.begin(), lefts.end(), out[i].x) == lefts.end())
                lefts.push_back(out[i].x);
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlaps(out[i], out[j], 0.01f));
            // Filled top to bottom, then left to right: reading order is kept.
            if (i > 0 && out[i].x == out[i - 1].x) {
                EXPECT_LT(out[i].y, out[i - 1].y);
            } else if (i > 0) {
                EXPECT_GT(out[i].x, out[i - 1].x);
            }
        }
        EXPECT_EQ(int(lefts.size()), c.columns);
        EXPECT_NEAR(out.front().y + out.front().w, top, 0.01f);
    }
}

} // namespace
} // namespace qt::player
