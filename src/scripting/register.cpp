// The scripting types that scene files may name, in one list.
#include "scripting/register.hpp"

#include "platform/reflect.hpp"
#include "scripting/animator_triggers.hpp"
#include "scripting/cast_switches.hpp"
#include "scripting/collapse.hpp"
#include "scripting/collider_switches.hpp"
#include "scripting/cutscene_audio.hpp"
#include "scripting/forward_mover.hpp"
#include "scripting/heroine_blend.hpp"
#include "scripting/lighting_refresh.hpp"
#include "scripting/look_changers.hpp"
#include "scripting/object_switches.hpp"
#include "scripting/path_gates.hpp"
#include "scripting/push.hpp"
#include "scripting/ready.hpp"
#include "scripting/walker_triggers.hpp"
#include "scripting/weather.hpp"

namespace qt {

// Adds the behaviour types of the included scripting headers to the registry, which lets scene
// files name them. A new behaviour needs its header included above and an add call here.
void registerScriptingTypes(TypeRegistry& r) {
    // Trigger actions.
    r.add<Trigger>();
    r.add<STrigger>();
    r.add<animate>();
    r.add<camswitch>();
    r.add<CamScript>();
    r.add<cutAndPlay>();
    r.add<destroyOther>();
    r.add<removePause>();
    r.add<disableGameObject>();
    r.add<activateCollider>();
    r.add<disableCollider>();
    r.add<offGameObject>();
    r.add<colorOnTrigger>();
    r.add<LayerChanger>();
    // The go gate registered further down reads isReady from this type, so a scene using go needs
    // both.
    r.add<ready>();
    r.add<offColliderfor2>();
    // Cutscenes.
    r.add<mervaCutsceneAnim>();
    r.add<mervawalk>();
    r.add<lev1cutscene>();
    // Holds a reference to a lev1cutscene and switches its enabled flag, so the two types are used
    // together.
    r.add<enablepush>();
    r.add<Walk1>();
    r.add<PeopleDisappearing>();
    r.add<TurnPlayersOn>();
    r.add<activatePlayer>();
    r.add<changeMovePlayerandAnimation>();
    r.add<setAnimandReset>();
    r.add<go>();
    // Pushers.
    r.add<Push>();
    r.add<PushStop>();
    // Refers to both a Push and a PushStop, so re-arming the cycle needs all three types.
    r.add<pushedToFalse>();
    // Physics and weather.
    r.add<explode>();
    r.add<destroythis>();
    r.add<rigidDestroy>();
    r.add<enableRain>();
    r.add<WaterFallActivated>();
    r.add<Test>();
}

} // namespace qt
