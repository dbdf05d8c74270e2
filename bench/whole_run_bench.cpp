// The runner's way in: a 10,000-block scene file loaded as the runner loads it (read the content,
// install the game, load the first scene), against one read and parse of the same file; a game
// file whose other scenes are never loaded; the binary's startup against its --help; and the
// binary's peak resident memory per block.
#include "bench_support.hpp"

#include "content/game_file.hpp"
#include "content/scene_file.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 100; // 10,000 blocks

// Files on disk for the whole run: the big scene, a game file listing it first and three more
// scenes as big that are never loaded, an empty scene and a one-line script.
struct Files {
    fs::path dir, scene, game, empty, script;
    Files() {
        dir = fs::temp_directory_path() / ("qt-bench-load-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        scene = dir / "big.scene.json";
        const std::string text = qt::bench::levelJson({kSide, 0, -1, 0, false}).dump();
        qt::Json game = {{"scenes", qt::Json::array({"big.scene.json"})}};
        std::ofstream(scene) << text;
        for (int i = 1; i <= 3; ++i) {
            const std::string other = "other" + std::to_string(i) + ".scene.json";
            std::ofstream(dir / other) << text;
            game["scenes"].push_back(other);
        }
        this->game = dir / "game.json";
        std::ofstream(this->game) << game.dump();
        empty = dir / "empty.scene.json";
        std::ofstream(empty) << R"({"name": "empty", "objects": []})";
        script = dir / "one.script";
        std::ofstream(script) << "frames 1\n";
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const Files& files() {
    static const Files f;
    return f;
}

// Read and parse the file: the least any load of it has to do.
void BM_RunnerLoadFloor(benchmark::State& state) {
    const fs::path& p = files().scene;
    for (auto _ : state) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        qt::Json j = qt::Json::parse(ss.str());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_RunnerLoadFloor)->Unit(benchmark::kMillisecond);

// The runner's load: the content read, a fresh engine with the game installed, the first scene
// loaded. Tearing the engine down is not part of it.
void loadAsTheRunnerDoes(benchmark::State& state, const fs::path& content) {
    for (auto _ : state) {
        const qt::GameFile game = qt::loadContent(content);
        qt::bench::World w;
        qt::ContentLoader loader;
        qt::installGame(*w.engine, game, loader);
        std::string error;
        if (!w.engine->loadSceneNow(0, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(w.engine->roots().size());
        state.PauseTiming();
        w.engine.reset();
        state.ResumeTiming();
    }
}
void BM_RunnerLoadScene(benchmark::State& state) {
    loadAsTheRunnerDoes(state, files().scene);
}
BENCHMARK(BM_RunnerLoadScene)->Unit(benchmark::kMillisecond);

// The same scene first in a game file of four: the other three are as big and never loaded.
void BM_RunnerLoadGame(benchmark::State& state) {
    loadAsTheRunnerDoes(state, files().game);
}
BENCHMARK(BM_RunnerLoadGame)->Unit(benchmark::kMillisecond);

// ---- The binary ---------------------------------------------------------------------------------

struct Exit {
    int status = -1;
    long maxRssKb = 0;
    double cpuSeconds = 0; // the child's user and system time
};

Exit spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    Exit out;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage ru{};
        if (wait4(pid, &status, 0, &ru) == pid) {
            out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            out.maxRssKb = ru.ru_maxrss;
            out.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                             double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
        }
    }
    posix_spawn_file_actions_destroy(&fa);
    return out;
}

// ru_maxrss of a child counts the memory of the process it was spawned from until its exec (the
// kernel keeps the high-water mark across exec, and posix_spawn shares the spawner's memory until
// then), so a child of this process would report this process's peak. The peak of the binary is
// therefore read through a fresh copy of this program, which forks and runs the binary while it
// is still small, and prints the binary's peak in KB.
long peakRssKb(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = {"QT_BENCH_PEAK_RSS=1"};
    for (char** e = environ; *e; ++e) envText.push_back(*e);
    std::vector<char*> env;
    for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::atol(text.c_str());
}

// The fresh copy's side: runs before the benchmarks start, and never returns.
const bool peakRssChild = [] {
    if (!std::getenv("QT_BENCH_PEAK_RSS")) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        char** argv = nullptr;
        // The arguments of this process, after its own name.
        static std::vector<std::string> args;
        std::ifstream cmd("/proc/self/cmdline", std::ios::binary);
        for (std::string a; std::getline(cmd, a, '\0');) args.push_back(a);
        static std::vector<char*> ptrs;
        for (std::size_t i = 1; i < args.size(); ++i) ptrs.push_back(args[i].data());
        ptrs.push_back(nullptr);
        argv = ptrs.data();
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        _exit(1);
    std::printf("%ld\n", ru.ru_maxrss);
    std::fflush(stdout);
    _exit(0);
}();

// Wall time of each start, and the child's own CPU time (steadier on a busy machine) as a counter.
void timeSpawn(benchmark::State& state, const std::vector<std::string>& args) {
    double cpu = 0;
    for (auto _ : state) {
        const Exit e = spawn(args);
        if (e.status != 0) state.SkipWithError("the binary failed");
        cpu += e.cpuSeconds;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// The binary's own start and end: no content.
void BM_StartupHelp(benchmark::State& state) {
    timeSpawn(state, {QT_BENCH_BINARY, "--help"});
}
BENCHMARK(BM_StartupHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped game, its first scene and one frame: the other scenes are only named.
void BM_StartupRun(benchmark::State& state) {
    timeSpawn(state, {QT_BENCH_BINARY, "run", QT_BENCH_CONTENT_DIR "/game.json", "--script",
                      files().script.string()});
}
BENCHMARK(BM_StartupRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of `run` on the 10,000-block scene (one frame) above the same run on an
// empty scene, per block: what a level costs the machine at its worst moment, parse included.
void BM_PeakRssPerBlock(benchmark::State& state) {
    long big = 0, empty = 0;
    for (auto _ : state) {
        big = peakRssKb(
            {QT_BENCH_BINARY, "run", files().scene.string(), "--script", files().script.string()});
        empty = peakRssKb(
            {QT_BENCH_BINARY, "run", files().empty.string(), "--script", files().script.string()});
    }
    if (big < 0 || empty < 0) state.SkipWithError("the binary failed");
    state.counters["peak_rss_per_block"] = double(big - empty) * 1024.0 / (kSide * kSide);
    state.counters["peak_rss_empty"] = double(empty) * 1024.0;
}
BENCHMARK(BM_PeakRssPerBlock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
