// The navigation types that scene files may name, in one list.
#include "navigation/register.hpp"

#include "navigation/debug_script.hpp"
#include "navigation/game_manager.hpp"
#include "navigation/level_generator.hpp"
#include "navigation/move_player.hpp"
#include "navigation/path_condition.hpp"
#include "navigation/pivot_markers.hpp"
#include "navigation/player_animation.hpp"
#include "navigation/player_controller.hpp"
#include "navigation/player_position.hpp"
#include "navigation/test_trigger.hpp"
#include "navigation/walkable.hpp"
#include "navigation/walkable_toggles.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Adds the navigation components to the registry it is handed, along with the plain records they
// hold, such as WalkPath, the element type of a Walkable's connection list. Each call is a
// template over the type itself, so a new entry also needs its header included above. The registry
// is only filled here; nothing is created or looked up.
void registerNavigationTypes(TypeRegistry& r) {
    r.add<Walkable>();
    r.add<WalkPath>();
    r.add<playerposition>();
    r.add<testTrigger>();
    r.add<PlayerController>();
    r.add<PlayerAnimation>();
    r.add<movePlayer>();
    r.add<GameManager>();
    r.add<PathCondition>();
    r.add<Condition>();
    r.add<SinglePath>();
    r.add<enableWalkable>();
    r.add<disableWalkable>();
    r.add<isPivot>();
    r.add<ispivotfalse>();
    r.add<isPivotcheck>();
    r.add<DebugScript>();
    r.add<LevelGenerator>();
}

} // namespace qt
