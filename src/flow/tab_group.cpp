// Tab colouring, selection and panel switching.
#include "flow/tab_group.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Tabs add themselves to their group at begin and then pass it their pointer events, so the group
// decides on colours, selection and panels. The shared state is selectedTab, which ResetTabs skips
// so that the chosen tab keeps its colour while the others go idle. A tab looks up its background
// before it subscribes, because the group may colour any listed tab from then on.
void TabGroup::Subscribe(TabButton& button) {
    tabButtons.emplace_back(&button);
}

void TabGroup::OnTabEnter(TabButton& button) {
    ResetTabs();
    // With A selected, hovering B paints B in tabHover, while hovering A leaves A in tabActive.
    if (selectedTab.empty() || selectedTab.get() != &button) button.background->color = tabHover;
}

void TabGroup::OnTabExit(TabButton& /*button*/) {
    ResetTabs();
}

void TabGroup::OnTabSelected(TabButton& button) {
    // The old tab's event fires before the new one's. Clicking the tab that is already selected
    // fires both on it, deselected and then selected.
    if (TabButton* previous = selectedTab.get()) previous->Deselect();
    selectedTab = &button;
    button.Select();
    // Must follow the change of selectedTab: before it, the reset would skip the old tab and leave
    // it in the active colour.
    ResetTabs();
    button.background->color = tabActive;
    const int index = button.transform().siblingIndex();
    // Sibling index 1 shows objectToSwap[1] and hides the rest; an index past the end of the list
    // hides them all.
    for (std::size_t i = 0; i < objectToSwap.size(); ++i)
        objectToSwap[i]->setActive(static_cast<int>(i) == index);
}

void TabGroup::ResetTabs() {
    const TabButton* selected = selectedTab.get();
    for (const auto& tab : tabButtons) {
        if (selected && tab.get() == selected) continue;
        tab->background->color = tabIdle;
    }
}

QT_TYPE_INFO(TabGroup)

void TabGroup::reflect(TypeBuilder<TabGroup>& t) {
    t.field(QT_FIELD(tabButtons))
        .field(QT_FIELD(tabIdle))
        .field(QT_FIELD(tabHover))
        .field(QT_FIELD(tabActive))
        .field(QT_FIELD(selectedTab))
        .field(QT_FIELD(objectToSwap))
        .action("ResetTabs", &TabGroup::ResetTabs);
}

void TabButton::onBegin() {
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

void TabButton::Select() {
    onTabSelected.invoke(engine());
}
void TabButton::Deselect() {
    onTabDeselected.invoke(engine());
}

QT_TYPE_INFO(TabButton)

void TabButton::reflect(TypeBuilder<TabButton>& t) {
    t.field(QT_FIELD(tabGroup))
        .field(QT_FIELD(background))
        .field(QT_FIELD(onTabSelected))
        .field(QT_FIELD(onTabDeselected))
        .action("Select", &TabButton::Select)
        .action("Deselect", &TabButton::Deselect);
}

QT_TYPE_INFO(PanelGroup)

void PanelGroup::reflect(TypeBuilder<PanelGroup>& t) {
    t.field(QT_FIELD(panels)).field(QT_FIELD(panelIndex));
}

} // namespace qt
