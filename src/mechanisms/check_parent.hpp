// checkParent: buttons that mirror the interactable state of a leading button.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/ui.hpp"

#include <vector>

namespace qt {

class checkParent final : public Behaviour {
    QT_COMPONENT(checkParent)
    std::vector<Ref<Button>> but;
    Ref<Button> main;

    void onTick() override;
    static void reflect(TypeBuilder<checkParent>& t);
};

} // namespace qt
