// The new level follows the conventions of docs/LEVELS.md, so that `check --strict` passes it
// and its script finishes it: each block with its trigger volume on top, the heroine's probe
// tagged "Player", the goal volume on End's walk point, the beacon's clip loading the next index.
#include "new_level_scene.hpp"

namespace qt::newlevel {

namespace {

// The pieces are pasted together as JSON text: `id` becomes the block's id and name and, with
// "_trig" added, its child's, `position` is a ready JSON array, and `to` is a bare id that gets
// its "@" here. The result ends with a comma and a newline, so another object has to follow it in
// the list.
std::string block(const std::string& id, const char* position, const char* to) {
    return R"(  {"id": ")" + id + R"(", "name": ")" + id + R"(", "position": )" + position +
           R"(,
   "components": [{"type": "Walkable", "possiblePaths": [{"target": "@)" +
           to + R"("}]},
                  {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "cube", "material": "Stone"}],
   "children": [{"id": ")" +
           id + R"(_trig", "name": ")" + id + R"(_trig", "position": [0, 0.5, 0],
                 "components": [{"type": "testTrigger"},
                                {"type": "BoxCollider", "size": [0.6, 0.6, 0.6], "isTrigger": true}]}]},
)";
}

// Unlike block, this returns no trailing comma or newline; the caller adds the separator, because
// the last button has to close the menu instead. Each click goes to the object with id PauseCtl,
// so that id in sceneText and the target here must change together.
std::string button(const char* id, const char* label, int y, const char* action) {
    // One string serves the image, the click area and the label, so the three cannot drift apart:
    // y = 390 gives "[490, 390, 300, 56]" in all of them.
    const std::string rect = "[490, " + std::to_string(y) + ", 300, 56]";
    return std::string(R"(    {"id": ")") + id + R"(", "name": ")" + id + R"(", "components": [
      {"type": "Image", "color": [0.96, 0.92, 0.84, 1], "rect": )" +
           rect + R"(},
      {"type": "Button", "onClick": [{"target": "@PauseCtl", "action": ")" +
           action + R"("}], "rect": )" + rect + R"(},
      {"type": "Text", "text": ")" +
           label + R"(", "fontSize": 26, "color": [0.16, 0.17, 0.2, 1], "rect": )" + rect + "}]}";
}

} // namespace

// Objects refer to each other by "@" and id, so renaming one means changing each place that names
// it, the "@End" of scriptText included. `name` is pasted in as it is, both as the scene's name
// and as the visible title, so it must already be fit to stand inside a JSON string.
std::string sceneText(const std::string& name) {
    std::string s = R"({
 "name": ")" + name +
                    R"(",
 "materials": {"Stone": {"color": [0.93, 0.89, 0.82, 1]}, "Goal": {"color": [1, 0.84, 0.42, 1]},
               "Dress": {"color": [0.94, 0.94, 0.97, 1]}, "Ind": {"color": [1, 1, 1, 0]}},
 "objects": [
  {"id": "Cam", "name": "Cam", "tag": "MainCamera", "position": [-18.37, 15, -17.87],
   "euler": [30, 45, 0], "components": [{"type": "Camera", "orthographic": true, "size": 4}]},
  {"id": "Manager", "name": "Manager", "components": [{"type": "GameManager", "player": "@Player"}]},
)";
    // The two blocks name each other as targets, so the path is listed in both directions. They
    // lie one unit apart along z.
    s += block("Start", "[0, 0, 0]", "End");
    s += block("End", "[0, 0, 1]", "Start");
    // Positions here repeat those of the blocks: SavePoint and the heroine stand at Start plus 0.5
    // in y, Goal at End plus 0.5, so [0, 0, 1] becomes [0, 0.5, 1]. Moving a block means moving
    // these and the beacon too. The level's end hangs on one word: Goal's "finish" must equal the
    // trigger of the Hover to Leave transition, whose clip shrinks the beacon from 0.5 to 0 in one
    // second and then calls NextScene on the beacon's own goNext.
    s += R"(  {"id": "SavePoint", "name": "SavePoint", "position": [0, 0.5, 0],
   "components": [{"type": "saving"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6], "isTrigger": true}]},
  {"id": "Goal", "name": "Goal", "position": [0, 0.5, 1],
   "components": [{"type": "animate", "anim": "@Beacon", "st": "finish"},
                  {"type": "BoxCollider", "size": [0.6, 0.6, 0.6], "isTrigger": true}]},
  {"id": "Beacon", "name": "Beacon", "position": [0, 1.6, 1], "euler": [180, 0, 0], "scale": [0.5, 0.5, 0.5],
   "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "Goal"},
                  {"type": "Animator", "controller": {
                    "initial": "Hover", "states": {"Hover": {}, "Leave": {"clip": "leave"}},
                    "transitions": [{"from": "Hover", "to": "Leave", "trigger": "finish"}],
                    "clips": {"leave": {"length": 1, "tracks": [
                      {"property": "localScale", "keys": [[0, [0.5, 0.5, 0.5]], [1, [0, 0, 0]]]}],
                      "events": [{"time": 1, "action": "goNext.NextScene"}]}}}},
                  {"type": "goNext"}]},
  {"id": "Player", "name": "Player", "position": [0, 0.5, 0],
   "components": [{"type": "PlayerController", "indicator": "@Indicator"}, {"type": "Animator"},
                  {"type": "PlayerAnimation", "animator": "@Player", "player": "@Player"}],
   "children": [{"id": "Probe", "name": "Probe", "tag": "Player",
                 "components": [{"type": "playerposition", "standPoint": "@Start"},
                                {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]},
                {"id": "Body", "name": "Body", "position": [0, 0.3, 0], "scale": [0.4, 0.6, 0.4],
                 "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "Dress"}]}]},
  {"id": "Indicator", "name": "Indicator", "position": [0, -10, 0], "euler": [90, 0, 0],
   "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "Ind"}]},
  {"id": "PauseCtl", "name": "PauseCtl", "components": [{"type": "pause", "b1": "@PauseButton", "go1": "@PauseMenu"}]},
  {"id": "PauseButton", "name": "PauseButton", "components": [
    {"type": "Image", "color": [0.96, 0.92, 0.84, 0.9], "rect": [1186, 626, 70, 70]},
    {"type": "Button", "onClick": [{"target": "@PauseCtl", "action": "pause.PausePress"}], "rect": [1186, 626, 70, 70]},
    {"type": "Text", "text": "II", "fontSize": 30, "color": [0.16, 0.17, 0.2, 1], "rect": [1186, 626, 70, 70]}]},
  {"id": "PauseMenu", "name": "PauseMenu", "children": [
    {"id": "PauseShade", "name": "PauseShade", "components": [{"type": "Image", "color": [0.08, 0.09, 0.12, 0.55], "rect": [0, 0, 1280, 720]}]},
    {"id": "PauseCard", "name": "PauseCard", "components": [{"type": "Image", "color": [0.18, 0.2, 0.26, 0.95], "rect": [440, 170, 400, 380]}]},
    {"id": "PauseTitle", "name": "PauseTitle", "components": [{"type": "Text", "text": "Paused", "fontSize": 36, "color": [0.95, 0.94, 0.9, 1], "rect": [440, 470, 400, 60]}]},
)";
    // The rows step down by 74, and a button is 56 high, which leaves 18 between neighbours. A row
    // added at 168 would start below the card, whose lower edge is at 170.
    s += button("ResumeButton", "Resume", 390, "pause.backPress") + ",\n";
    s += button("RestartButton", "Restart", 316, "pause.RestartPress") + ",\n";
    // The last button takes no list comma of its own; "]}" closes PauseMenu's children and the
    // menu object, and the comma after it leads on to LevelTitle.
    s += button("MenuButton", "Main menu", 242, "pause.MainMenu") + "]},\n";
    // The title is the last object, so it has no comma after it and the text goes on to close the
    // object list and the scene.
    s +=
        R"(  {"id": "LevelTitle", "name": "LevelTitle", "components": [{"type": "Text", "text": ")" +
        name +
        R"(", "alignment": "left", "fontSize": 30, "color": [0.2, 0.22, 0.28, 1], "rect": [30, 650, 700, 50]}]}
 ]
}
)";
    return s;
}

std::string scriptText(const std::string& name, const std::string& runLine, int next) {
    // The check on currentCube comes half a second after the tap, before the beacon's one-second
    // clip can have run out and changed the scene. A longer walk needs a longer wait here.
    std::string s = "#! run " + runLine + " --scene " + name + "\n" +
                    "# The level's own test, as new-level wrote it: walk to the end, and the goal\n"
                    "# ends the level. Grow it with the level.\n"
                    "frames 2\n"
                    "tap @End\n"
                    "seconds 0.5\n"
                    "expect @Player PlayerController.currentCube == \"@End\"\n";
    // Index 0 is a real scene, so only a negative `next` leaves this check out. The two seconds
    // outlast the beacon's one-second clip; with next = 4 the script ends in "expect scene.index
    // == 4".
    if (next >= 0) s += "seconds 2\nexpect scene.index == " + std::to_string(next) + "\n";
    return s;
}

} // namespace qt::newlevel
