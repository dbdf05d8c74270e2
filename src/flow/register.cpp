// The flow types that scene files may name, in one list.
#include "flow/register.hpp"

#include "flow/cutscene_skip.hpp"
#include "flow/key_hint.hpp"
#include "flow/main_menu.hpp"
#include "flow/pause_menu.hpp"
#include "flow/progress.hpp"
#include "flow/scene_loaders.hpp"
#include "flow/settings_menu.hpp"
#include "flow/shot_switches.hpp"
#include "flow/start_reveal.hpp"
#include "flow/tab_group.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Hands the flow behaviours to the caller's registry by their C++ types, each of which has its own
// QT_TYPE_INFO and reflect in its source file. A new type needs its header included above and an
// add here; the calls are grouped by the header that declares the types.
void registerFlowTypes(TypeRegistry& r) {
    r.add<saving>();
    r.add<unlockNextChapter>();
    r.add<LevelSelector>();
    r.add<goNext>();
    r.add<levelchanger>();
    r.add<gotoMain>();
    r.add<SceneSwap>();
    r.add<RestartLevelOnTrigger>();
    r.add<logo>();
    r.add<switchscem>();
    r.add<switchGameObject>();
    r.add<MainMenuManager>();
    r.add<pause>();
    r.add<SKIPPING>();
    r.add<enableStart>();
    r.add<tap>();
    r.add<TabGroup>();
    r.add<TabButton>();
    r.add<PanelGroup>();
    r.add<SettingsMenu>();
    r.add<KeyHint>();
}

} // namespace qt
