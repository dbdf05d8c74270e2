// Tab colouring, selection and panel switching.
#include "flow/tab_group.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Keeps one tab selected and the colours and panels in step with it. At begin each TabButton finds
// its Image and subscribes to its group, and from then on it passes clicks and hovers to the
// group. The group repaints the unselected tabs idle first and colours the affected tab
// afterwards. On a click it also calls back into the old and new tabs, which fire their events.
void TabGroup::Subscribe(TabButton& button) {
    tabButtons.emplace_back(&button);
}

void TabGroup::OnTabEnter(TabButton& button) {
    ResetTabs();
    // The selected tab is left out so that hovering over it does not replace tabActive.
    if (selectedTab.empty() || selectedTab.get() != &button) button.background->color = tabHover;
}

void TabGroup::OnTabExit(TabButton& /*button*/) {
    ResetTabs();
}

void TabGroup::OnTabSelected(TabButton& button) {
    // Runs while selectedTab still names the old tab. Clicking the selected tab again therefore
    // fires its deselected event and then its selected event.
    if (TabButton* previous = selectedTab.get()) previous->Deselect();
    selectedTab = &button;
    button.Select();
    // selectedTab must already name the new tab here: ResetTabs then paints the previous one idle,
    // whereas before the assignment it would skip it and leave it in tabActive.
    ResetTabs();
    button.background->color = tabActive;
    // With three panels, sibling index 1 shows panel 1 and hides 0 and 2; an index of 3 or more
    // hides all three.
    const int index = button.transform().siblingIndex();
    for (std::size_t i = 0; i < objectToSwap.size(); ++i)
        objectToSwap[i]->setActive(static_cast<int>(i) == index);
}

void TabGroup::ResetTabs() {
    // Null until the first click, in which case no tab is skipped below.
    const TabButton* selected = selectedTab.get();
    for (const auto& tab : tabButtons) {
        if (selected && tab.get() == selected) continue;
        tab->background->color = tabIdle;
    }
}

QT_TYPE_INFO(TabGroup)

void TabGroup::reflect(TypeBuilder<TabGroup>& t) {
    t.doc("Tabs that switch panels, coloured idle, hovered or selected");
    t.field(QT_FIELD(tabButtons))
        .doc("The tabs, in the order they joined")
        .field(QT_FIELD(tabIdle))
        .doc("Colour of a tab neither selected nor hovered")
        .field(QT_FIELD(tabHover))
        .doc("Colour of a hovered tab")
        .field(QT_FIELD(tabActive))
        .doc("Colour of the selected tab")
        .field(QT_FIELD(selectedTab))
        .doc("The selected tab; none until the first click")
        .field(QT_FIELD(objectToSwap))
        .doc("The panels, in tab order: the selected tab's shows")
        .action("ResetTabs", &TabGroup::ResetTabs);
}

void TabButton::onBegin() {
    // Must come before Subscribe, because the group writes to the background of its listed tabs
    // without a null check.
    background = gameObject().getComponent<Image>();
    tabGroup->Subscribe(*this);
}

void TabButton::onUiClick() {
    tabGroup->OnTabSelected(*this);
}
void TabButton::onUiHoverIn() {
    tabGroup->OnTabEnter(*this);
}
void TabButton::onUiHoverOut() {
    tabGroup->OnTabExit(*this);
}

// Only fires the event; selectedTab, the colours and the panels change in TabGroup::OnTabSelected.
void TabButton::Select() {
    onTabSelected.invoke(engine());
}
void TabButton::Deselect() {
    onTabDeselected.invoke(engine());
}

QT_TYPE_INFO(TabButton)

void TabButton::reflect(TypeBuilder<TabButton>& t) {
    t.doc("One tab of a tab group");
    t.field(QT_FIELD(tabGroup))
        .doc("The group it joins")
        .field(QT_FIELD(background))
        .doc("The image it colours (its own, found at start)")
        .field(QT_FIELD(onTabSelected))
        .doc("Actions called when it becomes the selected tab")
        .field(QT_FIELD(onTabDeselected))
        .doc("Actions called when it stops being it")
        .action("Select", &TabButton::Select)
        .action("Deselect", &TabButton::Deselect);
}

QT_TYPE_INFO(PanelGroup)

void PanelGroup::reflect(TypeBuilder<PanelGroup>& t) {
    t.doc("A list of panels; nothing reads it");
    t.field(QT_FIELD(panels))
        .doc("The panels")
        .field(QT_FIELD(panelIndex))
        .doc("An index; nothing reads it");
}

} // namespace qt
