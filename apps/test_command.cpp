// Script tests: find the scene a script names and run it.
#include "test_command.hpp"

#include "check_scenes.hpp"
#include "runner.hpp"
#include "script.hpp"

#include "platform/read_file.hpp"

#include <iostream>
#include <sstream>

namespace qt::runner {

namespace {
// The findings of the scene the script starts in go to `err` first; an error stops the test. A
// content file that does not load is the run's to report.
bool checkFirst(const Options& o, std::ostream& err) {
    try {
        const GameFile game = loadContent(o.content);
        const std::optional<int> scene = check::sceneIndexOf(game, o.scene);
        return !scene || check::checkBeforeRun(game, *scene, err);
    } catch (const LoadError&) {
        return true;
    }
}
} // namespace

int testScript(const std::filesystem::path& scriptPath, std::ostream& out, std::ostream& err) {
    std::string text;
    if (auto why = readRegularFile(scriptPath, text)) {
        err << scriptPath.string() << ": " << *why << '\n';
        return 2;
    }
    std::istringstream f(text);
    Options o;
    o.script = scriptPath.string();
    const auto dir = scriptPath.parent_path();
    bool checked = true; // the scene is checked before it runs, unless the run line says not
    std::string first;
    int lineNo = 0;
    while (std::getline(f, first)) {
        ++lineNo;
        if (first.find_first_not_of(" \t\r") != std::string::npos) break;
    }
    try {
        // A bad byte (a byte-order mark before the "#!") is named before the run line is read.
        (void)parseScript(text, scriptPath.string());
    } catch (const ScriptError& e) {
        err << e.what() << '\n';
        return 2;
    }
    if (first.rfind("#!", 0) == 0) {
        try {
            auto tok = tokenize(first.substr(2), scriptPath.string(), lineNo);
            if (tok.size() < 2 || tok[0] != "run")
                throw ScriptError(scriptPath.string(), lineNo, "expected: #! run FILE [options]");
            o.content = dir / tok[1];
            for (std::size_t i = 2; i < tok.size(); ++i) {
                const std::string& k = tok[i];
                auto value = [&]() -> std::string {
                    if (i + 1 >= tok.size())
                        throw ScriptError(scriptPath.string(), lineNo, k + " needs a value");
                    return tok[++i];
                };
                if (k == "--scene") {
                    o.scene = value();
                } else if (k == "--dt") {
                    o.dt = std::stod(value());
                } else if (k == "--seed") {
                    o.seed = std::stoull(value());
                } else if (k == "--screen") {
                    auto s = parseScreen(value());
                    if (!s) throw ScriptError(scriptPath.string(), lineNo, "--screen needs WxH");
                    o.screen = *s;
                    o.screenGiven = true;
                } else if (k == "--no-check") {
                    // A scene broken on purpose, to test how the game meets the fault.
                    checked = false;
                } else {
                    throw ScriptError(scriptPath.string(), lineNo, "unknown option " + k);
                }
            }
        } catch (const ScriptError& e) {
            err << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            err << scriptPath.string() << ":" << lineNo << ": bad option value (" << e.what()
                << ")\n";
            return 2;
        }
    } else {
        std::string stem = scriptPath.stem().string();
        const auto scene = dir / (stem + ".scene.json");
        const auto game = dir / "game.json";
        if (std::filesystem::exists(scene)) {
            o.content = scene;
        } else if (std::filesystem::exists(game)) {
            o.content = game;
        } else {
            err << scriptPath.string() << ": no #! run line, and neither "
                << scene.filename().string() << " nor game.json beside it\n";
            return 2;
        }
    }
    if (checked && !checkFirst(o, err)) return 2;
    return run(o, out, err);
}

} // namespace qt::runner
