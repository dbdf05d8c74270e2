// The mechanisms types that scene files may name, in one list.
#include "mechanisms/register.hpp"

#include "mechanisms/check_parent.hpp"
#include "mechanisms/continuous_effects.hpp"
#include "mechanisms/mechanism_toggles.hpp"
#include "mechanisms/merva_turn_right.hpp"
#include "mechanisms/move_left_right.hpp"
#include "mechanisms/move_on_x_axis.hpp"
#include "mechanisms/move_up_down.hpp"
#include "mechanisms/persisted_flag.hpp"
#include "mechanisms/play_sound_on_rotation.hpp"
#include "mechanisms/rotar.hpp"
#include "mechanisms/rotation_watchers.hpp"
#include "mechanisms/scale_up_down.hpp"
#include "mechanisms/siderotate.hpp"
#include "mechanisms/touch_switch.hpp"
#include "mechanisms/watcher_switches.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Makes one add call per concrete behaviour and keeps no state of its own. A new behaviour needs
// both its header included above and an add here before this list supplies it to the registry.
void registerMechanismTypes(TypeRegistry& r) {
    // Rotators.
    r.add<rotar>();
    r.add<siderotate>();
    // Has an empty reflect and overrides no hooks, so the entry supplies the bare type with no
    // fields or actions.
    r.add<rotar2>();
    // Slider handles and the scale handle.
    r.add<MOVELEFTRIGHT>();
    // SliderHandle, the base that holds the handles' shared fields, gets no entry of its own; the
    // concrete handles are added one by one.
    r.add<MOVEUPDOWN>();
    r.add<MoveUpDownLots>();
    r.add<moveOnXaxis>();
    r.add<ScaleUpDown>();
    // Watchers.
    r.add<checkRotation>();
    r.add<checkEuler>();
    r.add<checkforactivate>();
    r.add<mervaturnRight>();
    r.add<PlaySoundOnRotation>();
    r.add<checkParent>();
    // Switches and toggles.
    r.add<TouchSwitch>();
    r.add<switchCheck>();
    r.add<setBooleanNow>();
    r.add<checkBoolean>();
    r.add<DeactivateRotar>();
    r.add<activateRotar>();
    r.add<EnableMLR>();
    r.add<updown>();
    r.add<disablecr>();
    r.add<enablecr>();
    r.add<offOn>();
    r.add<GravityOnMouseDown>();
    r.add<Rotateauto>();
    r.add<gravityShift>();
}

} // namespace qt
