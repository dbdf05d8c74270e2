// disablecr / enablecr: the enabled flag of each watcher, in list order.
#include "mechanisms/watcher_switches.hpp"

#include "mechanisms/rotation_watchers.hpp"

namespace qt {

namespace {
void enableAll(const std::vector<Ref<checkRotation>>& watchers, bool on) {
    for (const Ref<checkRotation>& w : watchers) w->enabled = on;
}
} // namespace

void disablecr::reflect(TypeBuilder<disablecr>& t) {
    t.field("cr", &disablecr::cr).action("disableCheck", &disablecr::disableCheck);
}
void disablecr::onBegin() {
    enableAll(cr, true);
}
void disablecr::disableCheck() {
    enableAll(cr, false);
}

void enablecr::reflect(TypeBuilder<enablecr>& t) {
    t.field("cr", &enablecr::cr).action("enableCheck", &enablecr::enableCheck);
}
void enablecr::onBegin() {
    enableAll(cr, false);
}
void enablecr::enableCheck() {
    enableAll(cr, true);
}

} // namespace qt
