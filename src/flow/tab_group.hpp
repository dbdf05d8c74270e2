// Tabbed panels: tab buttons forward their pointer events to their group, which colours the tabs
// (idle, hover, active), fires the tabs' selected/deselected events and shows the panel at the
// selected tab's sibling index. A decorative sibling before the tabs therefore shifts every tab's
// panel by one: panels follow the hierarchy, not the subscription order.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/ui.hpp"

#include <vector>

namespace qt {

class TabButton;

class TabGroup final : public Behaviour {
    QT_COMPONENT(TabGroup)
    std::vector<Ref<TabButton>> tabButtons; ///< subscription order; only grows
    Color tabIdle{0, 0, 0, 0};
    Color tabHover{0, 0, 0, 0};
    Color tabActive{0, 0, 0, 0};
    Ref<TabButton> selectedTab;                ///< none until the first click
    std::vector<Ref<GameObject>> objectToSwap; ///< the panels, in tab order

    /// Appends without checking for a tab already listed.
    void Subscribe(TabButton& button);
    void OnTabEnter(TabButton& button);
    void OnTabExit(TabButton& button);
    void OnTabSelected(TabButton& button);
    /// Every tab but the selected one goes to tabIdle.
    void ResetTabs();

    static void reflect(TypeBuilder<TabGroup>& t);
};

/// Precondition: its object carries an Image (the tab's background).
class TabButton final : public Behaviour {
    QT_COMPONENT(TabButton)
    Ref<TabGroup> tabGroup;
    Ref<Image> background; ///< set at begin from the tab's own object
    Event onTabSelected;
    Event onTabDeselected;

    void onBegin() override;
    void onUiClick() override;
    void onUiHoverIn() override;
    void onUiHoverOut() override;
    void Select();
    void Deselect();

    static void reflect(TypeBuilder<TabButton>& t);
};

/// Holds a panel list for the content; it has no behaviour and nothing reads it.
class PanelGroup final : public Behaviour {
    QT_COMPONENT(PanelGroup)
    std::vector<Ref<GameObject>> panels;
    int panelIndex = 0;
    static void reflect(TypeBuilder<PanelGroup>& t);
};

} // namespace qt
