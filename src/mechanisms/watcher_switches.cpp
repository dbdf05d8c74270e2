// disablecr / enablecr: the enabled flag of each watcher, in list order.
#include "mechanisms/watcher_switches.hpp"

#include "mechanisms/rotation_watchers.hpp"
#include "platform/reflect.hpp"

namespace qt {

namespace {
// Sets the flag outright instead of toggling it, so a repeated call changes nothing and an empty
// list is simply skipped.
void enableAll(const std::vector<Ref<checkRotation>>& watchers, bool on) {
    for (const Ref<checkRotation>& w : watchers) w->enabled = on;
}
} // namespace

QT_TYPE_INFO(disablecr)

void disablecr::reflect(TypeBuilder<disablecr>& t) {
    t.doc("Rotation watchers on from the start; its action switches them off");
    t.field(QT_FIELD(cr)).doc("The watchers").action("disableCheck", &disablecr::disableCheck);
}
void disablecr::onBegin() {
    // Overrides whatever enabled state the watchers had before. A watcher also listed by an
    // enablecr ends up as the onBegin that runs last leaves it.
    enableAll(cr, true);
}
void disablecr::disableCheck() {
    enableAll(cr, false);
}

QT_TYPE_INFO(enablecr)

void enablecr::reflect(TypeBuilder<enablecr>& t) {
    t.doc("Rotation watchers off from the start; its action switches them on");
    t.field(QT_FIELD(cr)).doc("The watchers").action("enableCheck", &enablecr::enableCheck);
}
void enablecr::onBegin() {
    enableAll(cr, false);
}
void enablecr::enableCheck() {
    // Reaches only the watchers in this component's own cr.
    enableAll(cr, true);
}

} // namespace qt
