// Bench fixtures: scratch engines, generated levels and the heap meter.
#include "bench_support.hpp"

#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/reflect_json.hpp"

#include <malloc.h>
#include <unistd.h>

namespace qt::bench {

QT_TYPE_INFO(Pinger)

void Pinger::reflect(TypeBuilder<Pinger>& t) {
    t.action("Ping", &Pinger::Ping);
}

// The process id keeps bench programs running side by side apart, and the counter separates worlds
// within one process. The folder is named here and not created.
World::World() {
    static int serial = 0;
    dir = std::filesystem::temp_directory_path() /
          ("qt-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir, 0, gameTypes()});
}

World::~World() {
    // The engine goes first, while its folder still exists; left to member destruction it would
    // outlive the folder. The error code form of remove_all() reports a failure instead of
    // throwing out of a destructor.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The underscore keeps ids unique: (1, 11) gives B1_11 and (11, 1) gives B11_1, where both would
// otherwise read B111. Everything that refers to a block builds its name through here.
std::string blockId(int x, int z) {
    std::string id = "B";
    id += std::to_string(x);
    id += '_';
    id += std::to_string(z);
    return id;
}

namespace {

// Built by appending: GCC 12 at -O3 misreads a chained operator+ on a literal as an overlapping
// copy (-Wrestrict).
std::string named(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

std::string idRef(const std::string& id) {
    std::string r = "@";
    r += id;
    return r;
}

// One floor block at (x, 0, z), linked to the neighbours that exist, with a trigger as its child.
// An inner block has four paths and a corner of a larger floor two; a floor of side 1 has none.
Json block(const LevelShape& s, int x, int z) {
    Json paths = Json::array();
    // The order of these steps fixes the order of the paths: x - 1, x + 1, z - 1, z + 1. A missing
    // neighbour is left out, so later paths move up an index.
    const int dx[] = {-1, 1, 0, 0}, dz[] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], nz = z + dz[k];
        if (nx >= 0 && nx < s.side && nz >= 0 && nz < s.side)
            paths.push_back({{"target", idRef(blockId(nx, nz))}, {"active", true}});
    }
    // The trigger's id is the block's with a "t" added (B0_0t), which no block id can equal. Its
    // position is relative to the block.
    const std::string id = blockId(x, z);
    Json trigger = {
        {"id", id + std::string("t")},
        {"name", "Trig"},
        {"position", {0, 0.5, 0}},
        {"components",
         Json::array({{{"type", "testTrigger"}},
                      {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.6, 0.6, 0.6}}}})}};
    return {{"id", id},
            {"name", "Block"},
            {"position", {x, 0, z}},
            {"components", Json::array({{{"type", "Walkable"}, {"possiblePaths", paths}},
                                        {{"type", "BoxCollider"}},
                                        {{"type", "MeshRenderer"}, {"mesh", "cube"}}})},
            {"children", Json::array({trigger})}};
}

// The n-th cell of the floor, walking it row by row (wrapping around small floors).
std::string cell(const LevelShape& s, int n) {
    // On a floor of side 4, n = 6 is x = 2, z = 1, so "@B2_1"; n = 17 wraps to 1 and gives
    // "@B1_0". The side must be at least 1, or the remainder divides by zero.
    const int i = n % (s.side * s.side);
    return idRef(blockId(i % s.side, i / s.side));
}

} // namespace

// Writes a level of the asked shape as scene JSON. Nothing is random, so equal shapes give equal
// levels and timings can be compared between runs.
Json levelJson(const LevelShape& s) {
    Json objs = Json::array();
    objs.push_back({{"id", "Cam"},
                    {"name", "Cam"},
                    {"tag", "MainCamera"},
                    {"position", {-16, 15, -18}},
                    {"euler", {30, 45, 0}},
                    {"components", Json::array({{{"type", "Camera"}, {"size", 5.0}}})}});
    for (int p = 0; p < s.pivots; ++p) objs.push_back({{"id", named("P", p)}, {"name", "Pivot"}});
    for (int z = 0; z < s.side; ++z)
        for (int x = 0; x < s.side; ++x) objs.push_back(block(s, x, z));
    // Watcher w takes cells 2w and 2w + 1 and shares the pivots in turn: with side 4 and 2 pivots,
    // watcher 3 gets B2_1, B3_1 and P1. At least one pivot is needed once there are watchers,
    // because of the remainder; the same goes for conditions.
    for (int w = 0; w < s.watchers; ++w) {
        Json c = {{"type", "checkRotation"},
                  {"walk1", cell(s, 2 * w)},
                  {"w1", 0},
                  {"walk2", cell(s, 2 * w + 1)},
                  {"w2", 0},
                  {"check", {0, 0, 0}},
                  {"go", idRef(named("P", w % s.pivots))},
                  {"maybeNum", 360}};
        objs.push_back(
            {{"id", named("W", w)}, {"name", "Watcher"}, {"components", Json::array({c})}});
    }
    // Zero conditions still place a GameManager, with an empty list; a negative count leaves the
    // manager out.
    if (s.conditions >= 0) {
        Json pcs = Json::array();
        // Conditions step three cells at a time and use the first two, so neighbouring conditions
        // share no block until the floor wraps round.
        for (int c = 0; c < s.conditions; ++c)
            pcs.push_back(
                {{"pathConditionName", named("C", c)},
                 {"conditions", Json::array({{{"conditionObject", idRef(named("P", c % s.pivots))},
                                              {"eulerAngle", {0, 0, 0}}}})},
                 {"paths", Json::array({{{"block", cell(s, 3 * c)}, {"index", 0}},
                                        {{"block", cell(s, 3 * c + 1)}, {"index", 1}}})}});
        objs.push_back(
            {{"id", "GM"},
             {"name", "GameManager"},
             {"components", Json::array({{{"type", "GameManager"}, {"pathConditions", pcs}}})}});
    }
    // The probe is her child at the local origin, so it moves with her. The indicator's id must
    // match the "@Ind" she refers to.
    if (s.heroine) {
        Json probe = {
            {"id", "Probe"},
            {"name", "Probe"},
            {"tag", "Player"},
            {"position", {0, 0, 0}}, // in the block triggers where she stands
            {"components",
             Json::array({{{"type", "playerposition"}},
                          {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.1}}})}};
        objs.push_back({{"id", "Ind"},
                        {"name", "Indicator"},
                        {"components", Json::array({{{"type", "MeshRenderer"}}})}});
        objs.push_back(
            {{"id", "Hero"},
             {"name", "Heroine"},
             {"position", {0, 0.5, 0}}, // on the first block's walk point
             {"components", Json::array({{{"type", "PlayerController"}, {"indicator", "@Ind"}}})},
             {"children", Json::array({probe})}});
    }
    return {{"name", "bench"}, {"objects", objs}};
}

void loadInto(World& w, const Json& scene, const std::string& name) {
    buildScene(*w.engine, scene, name + ".scene.json", 0, name);
}

// The content folder is fixed when the bench is compiled, so the working directory does not
// matter.
Json shippedScene(const std::string& file) {
    return readJsonFile(std::filesystem::path(QT_BENCH_CONTENT_DIR) / "scenes" / file);
}

// Bytes in use across the process, so the cost of one step is the difference between a reading
// before it and one after.
std::size_t heapInUse() {
    // Blocks malloc maps on their own count too: which blocks it maps moves with its threshold,
    // which rises as big blocks are freed, so the arena's figure alone depends on what ran before.
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace qt::bench
