// The player's UI list: the shown objects in scene order (depth first, children in order), only
// enabled elements, hidden subtrees left out, and a frame with no component change does not walk
// the tree again; a component that comes joins at its place.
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

} // namespace
