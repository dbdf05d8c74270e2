// checkParent: copies the leading button's interactable flag onto its followers every frame.
#include "mechanisms/check_parent.hpp"

namespace qt {

void checkParent::reflect(TypeBuilder<checkParent>& t) {
    t.field("but", &checkParent::but).field("main", &checkParent::main);
}

void checkParent::onTick() {
    for (const Ref<Button>& b : but) b->interactable = main->interactable;
}

} // namespace qt
