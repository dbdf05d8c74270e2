// checkParent: copies the leading button's interactable flag onto its followers every frame.
#include "mechanisms/check_parent.hpp"

#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(checkParent)

void checkParent::reflect(TypeBuilder<checkParent>& t) {
    t.doc("Keeps buttons as interactable as the one they follow");
    t.field(QT_FIELD(but))
        .doc("The buttons that follow")
        .field(QT_FIELD(main))
        .doc("The button they follow");
}

void checkParent::onTick() {
    for (const Ref<Button>& b : but) b->interactable = main->interactable;
}

} // namespace qt
