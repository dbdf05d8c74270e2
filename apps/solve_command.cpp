// The search. A state is reached by replaying from the level's start (boot, then the script lines
// of every action on the way), which makes each found path a script by construction; the actions
// from a state are then each tried in a forked copy of the process, so that one replay serves
// them all. Where no copy can be made, the world is replayed again after each action that moved
// it.
#include "solve_command.hpp"

#include "check_scenes.hpp"
#include "output_file.hpp"
#include "runner.hpp"
#include "solve_actions.hpp"
#include "solve_explain.hpp"
#include "solve_fork.hpp"
#include "solve_pulse.hpp"
#include "solve_world.hpp"

#include "content/registry.hpp"
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <iomanip>
#include <iostream>
#include <limits>
#include <ostream>
#include <sstream>
#include <unistd.h>
#include <unordered_map>

namespace qt::solve {

namespace {

/// Game seconds an action may take to come to rest before the search moves on.
constexpr double kActionCap = 30.0;
/// Soft-locks listed in full; the rest are counted.
constexpr std::size_t kSoftLocksShown = 12;
/// Fields that never rest listed in full; the rest are counted.
constexpr std::size_t kUnrestingShown = 8;
/// Real seconds between two progress lines on a terminal.
constexpr double kProgressEvery = 2.0;

/// Thrown by the search's pulse when its time budget ran out during a try.
struct OutOfTime {};

struct Node {
    int parent = -1;
    std::string label; // the action that led here
    std::string lines; // its script lines, with the frames it took to come to rest
    int depth = 0;
    std::vector<int> next;
    bool finishes = false; // one action from here finishes the level
};

int sceneIndex(const GameFile& game, const std::string& scene) {
    if (scene.empty()) return 0;
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        int index = std::numeric_limits<int>::max();
        std::from_chars(scene.data(), scene.data() + scene.size(), index);
        if (index >= int(game.scenes.size()))
            throw LoadError("scene index " + scene + " is outside the build list");
        return index;
    }
    for (std::size_t i = 0; i < game.scenes.size(); ++i)
        if (game.scenes[i].name == scene) return int(i);
    throw LoadError("no scene named \"" + scene + "\" in the build list");
}

class Search {
  public:
    Search(World& world, const Options& o, bool progress)
        : world_(world), opt_(o), progress_(progress) {}
    ~Search() { setTicker(nullptr); }

    void run() {
        t0_ = lastProgress_ = std::chrono::steady_clock::now();
        setTicker([this] { tick(); });
        cap_ = (long long)std::ceil(kActionCap / world_.setup().dt);
        world_.boot();
        for (Walkable* w : world_.engine().findObjectsOfType<Walkable>(true))
            if (!w->gameObject().id.empty()) blocks_.insert(w->gameObject().id);
        long long n = 0;
        try {
            n = world_.settle(cap_, restless_);
        } catch (const OutOfTime&) {
            // Out of time before the start came to rest: the start is all there is.
            n = world_.framesStepped();
            nodes_.push_back(
                Node{-1, "", "frames " + std::to_string(std::max(1LL, n)) + "\n", 0, {}});
            capped_ = true;
            return;
        }
        nodes_.push_back(Node{-1, "", "frames " + std::to_string(std::max(1LL, n)) + "\n", 0, {}});
        if (n == 0) world_.run("frames 1\n");
        met_.note(world_.engine());
        if (world_.finished()) {
            solution_ = 0;
            nextScene_ = world_.nextScene();
            refusal_ = world_.refusal();
            return;
        }
        seen_[world_.fingerprint().hash(restless_)] = 0;
        std::deque<int> queue{0};
        try {
            explore(queue);
        } catch (const OutOfTime&) {
            queue.push_back(0); // what was left unexplored is not known: not exhausted
        }
        if ((nodes_.size() >= std::size_t(opt_.maxStates) || outOfTime_) && !queue.empty())
            capped_ = true;
        exhausted_ = queue.empty() && !capped_;
    }

    void report(std::ostream& script, std::ostream& err, double seconds) const;
    bool solved() const { return solution_ >= 0; }

  private:
    void explore(std::deque<int>& queue) {
        while (!queue.empty() && !done()) {
            // The states found from one state stand next to each other in the queue: one replay
            // to their parent serves the whole group, each one reached in a forked copy.
            const int parent = nodes_[std::size_t(queue.front())].parent;
            std::vector<int> group;
            while (!queue.empty() && nodes_[std::size_t(queue.front())].parent == parent) {
                group.push_back(queue.front());
                queue.pop_front();
            }
            bool atParent = false;
            for (std::size_t i = 0; i < group.size(); ++i) {
                if (done()) {
                    queue.insert(queue.begin(), group.begin() + long(i), group.end());
                    break;
                }
                const int at = group[i];
                ++expanded_;
                std::optional<Json> tried;
                if (parent >= 0) {
                    if (!atParent) replayTo(parent);
                    atParent = true;
                    tried = inFork([&] {
                        world_.run(nodes_[std::size_t(at)].lines);
                        return expansionJson(expandHere(at));
                    });
                }
                Expansion e;
                if (tried) {
                    e = expansionFrom(*tried);
                } else {
                    replayTo(at);
                    atParent = false;
                    e = expandHere(at);
                }
                record(at, e, queue);
            }
        }
    }

    /// What one action did from the state the world stands at.
    struct Outcome {
        std::string label;
        std::string lines; // its script lines, with the frames it took to come to rest
        bool finished = false;
        std::string nextScene, refusal;
        std::uint64_t hash = 0;
    };
    /// A state's hash and what each of its actions did.
    struct Expansion {
        std::uint64_t here = 0;
        std::vector<Outcome> tries;
    };

    bool done() const {
        return (long long)nodes_.size() >= opt_.maxStates || outOfTime_ ||
               (solution_ >= 0 && opt_.firstOnly);
    }

    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
    }

    /// The pulse of the search: its time budget, and on a terminal a line of progress now and
    /// then (a level that never rests may take every try to its cap for minutes).
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        // Out of time, the try under way is given up.
        if (!outOfTime_ && seconds() > opt_.maxSeconds) {
            outOfTime_ = true;
            throw OutOfTime{};
        }
        if (!progress_ ||
            std::chrono::duration<double>(now - lastProgress_).count() < kProgressEvery)
            return;
        lastProgress_ = now;
        const double s = seconds();
        std::cerr << "solving: " << nodes_.size() << " states (" << expanded_ << " expanded), "
                  << world_.framesStepped() << " frames, " << std::fixed << std::setprecision(0)
                  << s << " s, " << (s > 0 ? double(world_.framesStepped()) / s : 0.0)
                  << " frames/s" << std::defaultfloat << std::endl;
    }

    void replayTo(int at) {
        std::vector<int> chain;
        for (int i = at; i >= 0; i = nodes_[std::size_t(i)].parent) chain.push_back(i);
        world_.boot();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            world_.run(nodes_[std::size_t(*it)].lines);
    }

    /// Perform `a` on the world as it stands and let the level come to rest.
    Outcome perform(const Action& a) {
        Outcome o;
        o.label = a.label;
        o.lines = a.perform(world_);
        const long long n = world_.finished() ? 0 : world_.settle(cap_, restless_);
        if (n > 0) o.lines += "frames " + std::to_string(n) + "\n";
        o.finished = world_.finished();
        if (!o.finished) {
            o.label = settledLabel(o.label, world_.engine());
            met_.note(world_.engine());
        }
        o.nextScene = world_.nextScene();
        o.refusal = world_.refusal();
        if (!o.finished) o.hash = world_.fingerprint().hash(restless_);
        return o;
    }

    /// Every action from the state the world stands at (state `at`), each in a forked copy where
    /// one can be made, else in place with a replay back to `at` after each that moved the world.
    Expansion expandHere(int at) {
        Expansion e;
        e.here = world_.fingerprint().hash(restless_);
        bool moved = false;
        const std::vector<Action> actions = listActions(world_, opt_.touchOnly);
        for (const Action& a : actions) {
            // The last action needs no copy: no other starts from this state after it (callers
            // replay before they use the world again).
            const bool last = &a == &actions.back();
            const std::optional<Json> tried =
                last ? std::nullopt : inFork([&] { return learnt(outcomeJson(perform(a))); });
            if (tried) {
                e.tries.push_back(outcomeFrom(*tried));
                continue;
            }
            if (moved) replayTo(at);
            e.tries.push_back(perform(a));
            moved = e.tries.back().finished || e.tries.back().hash != e.here;
        }
        return e;
    }

    /// The bookkeeping of one expanded state, in the order its actions were listed.
    void record(int at, Expansion& e, std::deque<int>& queue) {
        for (Outcome& o : e.tries) {
            if (o.finished) {
                nodes_[std::size_t(at)].finishes = true;
                if (solution_ < 0) {
                    nodes_.push_back(
                        Node{at, o.label, o.lines, nodes_[std::size_t(at)].depth + 1, {}});
                    solution_ = int(nodes_.size()) - 1;
                    nextScene_ = o.nextScene;
                    refusal_ = o.refusal;
                    if (opt_.firstOnly) return;
                }
                continue;
            }
            if (o.hash == e.here) continue; // nothing changed
            auto [it, fresh] = seen_.emplace(o.hash, int(nodes_.size()));
            nodes_[std::size_t(at)].next.push_back(it->second);
            if (!fresh) continue;
            nodes_.push_back(
                Node{at, o.label, std::move(o.lines), nodes_[std::size_t(at)].depth + 1, {}});
            queue.push_back(it->second);
        }
    }

    // ---- What a forked copy sends back: its result, and what it learnt on the way ----

    /// `result` with the copy's frame count, the blocks stood on and the restless objects.
    Json learnt(Json result) const {
        return Json{{"result", std::move(result)},     {"frames", world_.framesStepped()},
                    {"stood", world_.stood()},         {"restless", restless_},
                    {"unresting", world_.unresting()}, {"met", met_.json()}};
    }
    /// Take in what a copy learnt; returns its result.
    Json takeIn(const Json& j) {
        world_.addFrames(j["frames"].get<long long>() - world_.framesStepped());
        for (const Json& id : j["stood"]) world_.addStood(id.get<std::string>());
        for (const Json& k : j["restless"]) restless_.insert(k.get<std::string>());
        for (const Json& f : j["unresting"]) world_.addUnresting(f.get<std::string>());
        met_.take(j["met"]);
        return j["result"];
    }
    static Json outcomeJson(const Outcome& o) {
        return Json{{"label", o.label},         {"lines", o.lines},     {"finished", o.finished},
                    {"nextScene", o.nextScene}, {"refusal", o.refusal}, {"hash", o.hash}};
    }
    static Outcome outcomeOf(const Json& j) {
        Outcome o;
        o.label = j["label"].get<std::string>();
        o.lines = j["lines"].get<std::string>();
        o.finished = j["finished"].get<bool>();
        o.nextScene = j["nextScene"].get<std::string>();
        o.refusal = j["refusal"].get<std::string>();
        o.hash = j["hash"].get<std::uint64_t>();
        return o;
    }
    Outcome outcomeFrom(const Json& learntJson) { return outcomeOf(takeIn(learntJson)); }
    Json expansionJson(const Expansion& e) const {
        Json tries = Json::array();
        for (const Outcome& o : e.tries) tries.push_back(outcomeJson(o));
        return learnt(Json{{"here", e.here}, {"tries", tries}});
    }
    Expansion expansionFrom(const Json& learntJson) {
        const Json j = takeIn(learntJson);
        Expansion e;
        e.here = j["here"].get<std::uint64_t>();
        for (const Json& o : j["tries"]) e.tries.push_back(outcomeOf(o));
        return e;
    }

    std::string path(int at) const {
        std::vector<std::string> labels;
        for (int i = at; i > 0; i = nodes_[std::size_t(i)].parent)
            labels.push_back(nodes_[std::size_t(i)].label);
        std::string s;
        for (auto it = labels.rbegin(); it != labels.rend(); ++it)
            s += (s.empty() ? "" : ", ") + *it;
        return s.empty() ? "(the start)" : s;
    }

    /// Explored states from which no explored way leads to a finish.
    std::vector<int> softLocks() const {
        std::vector<std::vector<int>> back(nodes_.size());
        std::vector<int> todo;
        std::vector<bool> can(nodes_.size(), false);
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            for (int j : nodes_[i].next) back[std::size_t(j)].push_back(int(i));
            if (nodes_[i].finishes) {
                can[i] = true;
                todo.push_back(int(i));
            }
        }
        while (!todo.empty()) {
            const int j = todo.back();
            todo.pop_back();
            for (int i : back[std::size_t(j)])
                if (!can[std::size_t(i)]) {
                    can[std::size_t(i)] = true;
                    todo.push_back(i);
                }
        }
        std::vector<int> out;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (!can[i] && int(i) != solution_) out.push_back(int(i));
        return out;
    }

    World& world_;
    const Options& opt_;
    bool progress_ = false;
    std::chrono::steady_clock::time_point t0_, lastProgress_;
    bool outOfTime_ = false;
    long long cap_ = 0;
    std::vector<Node> nodes_;
    std::unordered_map<std::uint64_t, int> seen_;
    std::set<std::string> restless_;
    std::set<std::string> blocks_; // ids of the level's blocks
    ConditionsMet met_;            // the path conditions some explored state meets
    long long expanded_ = 0;
    int solution_ = -1;
    std::string nextScene_, refusal_;
    bool capped_ = false, exhausted_ = false;
};

void Search::report(std::ostream& script, std::ostream& err, double seconds) const {
    const long long states = (long long)nodes_.size() - (solution_ >= 0 ? 1 : 0);
    std::ostringstream stats;
    stats << states << " states explored (" << expanded_ << " expanded, " << world_.framesStepped()
          << " frames) in " << std::fixed << std::setprecision(1) << seconds << " s, "
          << std::setprecision(0) << (seconds > 0 ? double(states) / seconds : 0.0) << " states/s";
    if (solution_ >= 0) {
        std::vector<int> chain;
        for (int i = solution_; i > 0; i = nodes_[std::size_t(i)].parent) chain.push_back(i);
        script << "# Solved: " << chain.size() << " actions; " << stats.str() << "\n";
        script << nodes_[0].lines;
        int step = 0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            script << "# " << ++step << ". " << nodes_[std::size_t(*it)].label << '\n';
            script << nodes_[std::size_t(*it)].lines;
        }
        if (!nextScene_.empty())
            script << "expect scene.name == " << Json(nextScene_).dump() << '\n';
        else
            script << "expect log " << Json(refusal_).dump() << '\n';
        err << "solved in " << chain.size() << " actions: " << path(solution_) << '\n';
    } else {
        script << "# No way to finish found; " << stats.str() << "\n";
    }
    err << stats.str() << '\n';

    std::string unreached;
    for (const std::string& id : blocks_)
        if (!world_.stood().count(id)) unreached += (unreached.empty() ? "@" : ", @") + id;
    const std::string blocksLine = unreached.empty()
                                       ? "every block is reached"
                                       : "blocks no explored state reaches: " + unreached;
    script << "# " << blocksLine << '\n';
    err << blocksLine << '\n';

    // What the explored space never shows, and, with no way out, what keeps the goal shut.
    world_.boot();
    std::vector<std::string> why;
    const auto never = met_.neverMet(world_.engine());
    if (!never.empty()) why.push_back("path conditions no explored state meets:");
    for (const std::string& c : never) why.push_back("  " + c);
    if (solution_ < 0)
        for (const std::string& g : goalReport(world_.engine())) why.push_back(g);
    for (const std::string& l : why) {
        script << "# " << l << '\n';
        err << l << '\n';
    }

    if (!world_.unresting().empty()) {
        const auto& fields = world_.unresting();
        std::string names;
        std::size_t shown = 0;
        for (const std::string& f : fields)
            if (shown++ < kUnrestingShown) names += (names.empty() ? "" : ", ") + f;
        if (fields.size() > kUnrestingShown)
            names += " and " + std::to_string(fields.size() - kUnrestingShown) + " more";
        const std::string line =
            "the level did not come to rest within " + std::to_string(int(kActionCap)) +
            " s of an action; still changing, these fields keep states apart: " + names;
        script << "# " << line << '\n';
        err << line << '\n';
    }
    if (capped_) {
        const std::string line =
            outOfTime_ ? "time budget reached: stopped after " + std::to_string(states) +
                             " states in " + std::to_string(int(opt_.maxSeconds)) +
                             " s (--max-seconds); soft-locks are not known"
                       : "search cap reached: stopped after " + std::to_string(states) +
                             " states (--max-states); soft-locks are not known";
        script << "# " << line << '\n';
        err << line << '\n';
    } else if (exhausted_) {
        const auto locks = softLocks();
        const std::string head = locks.empty()
                                     ? "no soft-locks: the level can be finished from every state"
                                     : std::to_string(locks.size()) +
                                           " soft-locks (states from which the level can no "
                                           "longer be finished), reached by:";
        script << "# " << head << '\n';
        err << head << '\n';
        for (std::size_t i = 0; i < locks.size() && i < kSoftLocksShown; ++i) {
            script << "#   " << path(locks[i]) << '\n';
            err << "  " << path(locks[i]) << '\n';
        }
        if (locks.size() > kSoftLocksShown) {
            const std::string more =
                "and " + std::to_string(locks.size() - kSoftLocksShown) + " more";
            script << "#   " << more << '\n';
            err << "  " << more << '\n';
        }
    }
}

std::string relativeTo(const std::filesystem::path& target,
                       const std::optional<std::filesystem::path>& out) {
    std::error_code ec;
    const auto abs = std::filesystem::absolute(target, ec);
    if (!out) return abs.string();
    const auto dir = std::filesystem::absolute(*out, ec).parent_path();
    const auto rel = std::filesystem::relative(abs, dir, ec);
    return ec || rel.empty() ? abs.string() : rel.generic_string();
}

std::string quoteToken(const std::string& s) {
    if (s.find_first_of(" \t\"[]#") == std::string::npos) return s;
    return Json(s).dump();
}

class TempDir {
  public:
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quarterturn-solve-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace

int solve(const Options& o, std::ostream& out, std::ostream& err) {
    const StopOnSignal stopOnSignal;
    try {
        // The script it prints is replayed by `test`, which takes only what `run` takes.
        runner::checkFrameTime(o.dt);
        if (o.maxStates < 1) throw LoadError("--max-states must be at least 1");
        if (!(o.maxSeconds > 0)) throw LoadError("--max-seconds must be a positive number");
        Setup setup;
        setup.game = loadContent(o.content);
        setup.types = gameTypes();
        setup.scene = sceneIndex(setup.game, o.scene);
        if (!check::checkBeforeRun(setup.game, setup.scene, err)) return 2;
        setup.dt = o.dt;
        setup.seed = o.seed;
        if (o.screen) {
            setup.screen = *o.screen;
            setup.screenGiven = true;
        }
        // Made before the search: a name that is an input, or a folder that cannot take the
        // file, is said now, not after minutes of work.
        std::optional<runner::OutputFile> outFile;
        if (o.out) {
            std::vector<std::filesystem::path> inputs = runner::gameInputs(setup.game);
            inputs.push_back(o.content);
            outFile.emplace(*o.out, inputs, "script");
        }
        TempDir temp;
        if (temp.path().empty()) throw LoadError("cannot make a temporary data folder");
        setup.dataDir = temp.path() / "data";

        World world(setup);
        Search search(world, o, isatty(2) == 1);
        const auto t0 = std::chrono::steady_clock::now();
        search.run();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        std::ostringstream script;
        script << "#! run " << quoteToken(relativeTo(o.content, o.out)) << " --scene "
               << quoteToken(setup.game.scenes[std::size_t(setup.scene)].name);
        if (o.dt != 1.0 / 60.0) script << " --dt " << o.dt;
        if (o.seed != 0) script << " --seed " << o.seed;
        if (o.screen) script << " --screen " << int(o.screen->x) << 'x' << int(o.screen->y);
        script << "\n";
        search.report(script, err, seconds);
        if (outFile) {
            if (!outFile->finish(script.str())) {
                err << outFile->error() << '\n';
                return 2;
            }
        } else if (!(out << script.str()) || !out.flush()) {
            err << "the output could not be written\n";
            return 2;
        }
        if (!search.solved()) {
            err << "no way to finish the level was found\n";
            return 1;
        }
        return 0;
    } catch (const Interrupted& e) {
        // Unwound: the temporary folder and an unfinished --out are gone.
        err << "solver: stopped by signal " << e.signal << '\n';
        return 128 + e.signal;
    } catch (const LoadError& e) {
        err << e.what() << '\n';
        return 2;
    } catch (const runner::ScriptError& e) {
        // An action's own lines failed to run: a fault of the solver's, said as it is.
        err << "solver: " << e.what() << '\n';
        return 2;
    } catch (const std::runtime_error& e) {
        err << "solver: " << e.what() << '\n';
        return 2;
    }
}

} // namespace qt::solve
