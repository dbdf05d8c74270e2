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
    // The checks load the content apart from the run itself. When the file does not load, or no
    // scene index is found for the chosen scene, the answer is true, so the test goes on and run()
    // meets the same fault and reports it once.
    try {
        const GameFile game = loadContent(o.content);
        const std::optional<int> scene = check::sceneIndexOf(game, o.scene);
        return !scene || check::checkBeforeRun(game, *scene, err);
    } catch (const LoadError&) {
        return true;
    }
}
} // namespace

// Finds the first line that is not blank and takes it as the run line when it starts with "#!";
// otherwise the content is looked for beside the script. Lines are counted while blank ones are
// skipped, so an error names the line as an editor shows it.
RunLine readRunLine(const std::filesystem::path& scriptPath, const std::string& text) {
    RunLine r;
    r.options.script = scriptPath.string();
    const auto dir = scriptPath.parent_path();
    std::istringstream f(text);
    std::string first;
    int lineNo = 0;
    while (std::getline(f, first)) {
        ++lineNo;
        if (first.find_first_not_of(" \t\r") != std::string::npos) break;
    }
    // A bad byte (a byte-order mark before the "#!") is named before the run line is read.
    (void)parseScript(text, scriptPath.string());
    // The "#!" must stand in the first column: a line indented before it is no run line, and the
    // files beside the script are tried instead.
    if (first.rfind("#!", 0) == 0) {
        try {
            auto tok = tokenize(first.substr(2), scriptPath.string(), lineNo);
            if (tok.size() < 2 || tok[0] != "run")
                throw ScriptError(scriptPath.string(), lineNo, "expected: #! run FILE [options]");
            // FILE is joined to the script's folder, not the working directory, so a test runs the
            // same from anywhere. An absolute FILE replaces the folder.
            r.options.content = dir / tok[1];
            r.fromRunLine = true;
            for (std::size_t i = 2; i < tok.size(); ++i) {
                const std::string& k = tok[i];
                // Takes the next token and moves the loop's own index past it. For "run a.json
                // --seed 7", `--seed` is at i = 2, value() returns tok[3] and leaves i = 3, and
                // the loop goes on at 4.
                auto value = [&]() -> std::string {
                    if (i + 1 >= tok.size())
                        throw ScriptError(scriptPath.string(), lineNo, k + " needs a value");
                    return tok[++i];
                };
                if (k == "--scene") {
                    r.options.scene = value();
                } else if (k == "--dt") {
                    r.options.dt = std::stod(value());
                } else if (k == "--seed") {
                    r.options.seed = std::stoull(value());
                } else if (k == "--screen") {
                    auto sz = parseScreen(value());
                    if (!sz) throw ScriptError(scriptPath.string(), lineNo, "--screen needs WxH");
                    r.options.screen = *sz;
                    r.options.screenGiven = true;
                } else if (k == "--no-check") {
                    // A scene broken on purpose, to test how the game meets the fault.
                    r.checked = false;
                } else {
                    throw ScriptError(scriptPath.string(), lineNo, "unknown option " + k);
                }
            }
        } catch (const ScriptError&) {
            // This handler stands before the general one so that a message that already names
            // script and line is not wrapped again as a bad option value. What std::stod and
            // std::stoull throw goes to the general one.
            throw;
        } catch (const std::exception& e) {
            throw ScriptError(scriptPath.string(), lineNo,
                              std::string("bad option value (") + e.what() + ")");
        }
        return r;
    }
    // For level1.script this looks for level1.scene.json, then game.json. When neither exists the
    // content stays empty, which testScript() turns into its own message.
    const std::string stem = scriptPath.stem().string();
    const auto scene = dir / (stem + ".scene.json");
    const auto game = dir / "game.json";
    if (std::filesystem::exists(scene)) {
        r.options.content = scene;
    } else if (std::filesystem::exists(game)) {
        r.options.content = game;
    }
    return r;
}

// Reads the script, settles what to run, checks the scene and runs it. Each failure before the run
// returns 2; after that the exit code is run()'s.
int testScript(const std::filesystem::path& scriptPath, std::ostream& out, std::ostream& err) {
    std::string text;
    if (auto why = readRegularFile(scriptPath, text)) {
        err << scriptPath.string() << ": " << *why << '\n';
        return 2;
    }
    RunLine r;
    try {
        r = readRunLine(scriptPath, text);
    } catch (const ScriptError& e) {
        err << e.what() << '\n';
        return 2;
    }
    if (r.options.content.empty()) {
        const std::string stem = scriptPath.stem().string();
        err << scriptPath.string() << ": no #! run line, and neither " << stem
            << ".scene.json nor game.json beside it\n";
        return 2;
    }
    // With --no-check the scene check is not even started, so a faulty scene reaches the run.
    if (r.checked && !checkFirst(r.options, err)) return 2;
    return run(r.options, out, err);
}

} // namespace qt::runner
