// The player's UI list: the shown objects in scene order (depth first, children in order), only
// enabled elements, hidden subtrees left out, and a frame with no component change does not walk
// the tree again; a component that comes joins at its place, whatever order the elements were
// attached in and however the objects around them come and go.
#include "player/frame/ui_list.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace qt;

std::string names(std::span<const player::UiList::Entry> entries) {
    std::string out;
    for (const auto& en : entries)
        out += en.object->name + "(" + std::to_string(en.elements.size()) + ") ";
    return out;
}

TEST(UiList, ShownObjectsInSceneOrderWithoutWalkingEveryFrame) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qt-ui-" + std::to_string(::getpid()));
    {
        Engine e(EngineConfig{{1280, 720}, dir, 0});
        GameObject& canvas = e.createObject("canvas");
        GameObject& panel = e.createObject("panel", &canvas.transform());
        GameObject& button = e.createObject("button", &panel.transform());
        button.addComponent<Image>();
        button.addComponent<Button>();
        e.createObject("label", &button.transform()).addComponent<Text>();
        for (int i = 0; i < 50; ++i) e.createObject("block"); // no UI: never looked at per frame
        GameObject& slider = e.createObject("slider", &canvas.transform());
        slider.addComponent<Slider>();
        player::UiList list;
        EXPECT_EQ(names(list.collect(e)), "button(2) label(1) slider(1) ");
        const auto layouts = list.layouts();

        panel.setActive(false);
        slider.getComponent<Slider>()->enabled = false;
        EXPECT_EQ(names(list.collect(e)), "");
        panel.setActive(true);
        EXPECT_EQ(names(list.collect(e)), "button(2) label(1) ");
        EXPECT_EQ(list.layouts(), layouts);

        e.createObject("late", &panel.transform()).addComponent<Text>();
        EXPECT_EQ(names(list.collect(e)), "button(2) label(1) late(1) ");
        EXPECT_EQ(list.layouts(), layouts + 1);
        list.forget(); // a new scene or engine: found again
        EXPECT_EQ(names(list.collect(e)), "button(2) label(1) late(1) ");
        EXPECT_EQ(list.layouts(), layouts + 2);
    }
    std::filesystem::remove_all(dir);
}

TEST(UiList, SceneOrderWhateverOrderTheElementsCameIn) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qt-ui-order-" + std::to_string(::getpid()));
    {
        Engine e(EngineConfig{{1280, 720}, dir, 0});
        GameObject& a = e.createObject("a");
        GameObject& block = e.createObject("block");
        for (int i = 0; i < 20; ++i) e.createObject("block");
        GameObject& b = e.createObject("b");
        GameObject& b1 = e.createObject("b1", &b.transform());
        GameObject& b2 = e.createObject("b2", &b.transform());
        GameObject& b11 = e.createObject("b11", &b1.transform());
        GameObject& a1 = e.createObject("a1", &a.transform());
        GameObject& loose = e.createObject("loose");
        // Attached last object first, so that no index keeps the scene's order by chance.
        loose.addComponent<Text>();
        b2.addComponent<Text>();
        b11.addComponent<Image>();
        b11.addComponent<Button>();
        b1.addComponent<Slider>();
        b.addComponent<Image>();
        a1.addComponent<Dropdown>();
        a.addComponent<Image>();
        player::UiList list;
        EXPECT_EQ(names(list.collect(e)), "a(1) a1(1) b(1) b1(1) b11(2) b2(1) loose(1) ");
        // A root that becomes a child takes its place under its new parent.
        loose.transform().setParent(&b1.transform());
        EXPECT_EQ(names(list.collect(e)), "a(1) a1(1) b(1) b1(1) b11(2) loose(1) b2(1) ");
        // Objects going before the UI's and coming after it move its places in the lists.
        e.destroy(b1);
        e.destroy(block);
        e.createObject("late").addComponent<Text>();
        e.step(0.02f);
        EXPECT_EQ(names(list.collect(e)), "a(1) a1(1) b(1) b2(1) late(1) ");
        e.destroy(a);
        e.step(0.02f);
        EXPECT_EQ(names(list.collect(e)), "b(1) b2(1) late(1) ");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
