// checkParent: copies the leading button's interactable flag onto its followers every frame.
#include "mechanisms/check_parent.hpp"

#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(checkParent)

void checkParent::reflect(TypeBuilder<checkParent>& t) {
    t.field(QT_FIELD(but)).field(QT_FIELD(main));
}

void checkParent::onTick() {
    for (const Ref<Button>& b : but) b->interactable = main->interactable;
}

} // namespace qt
