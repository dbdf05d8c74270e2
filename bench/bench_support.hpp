// Shared fixtures of the benchmarks: an engine on a scratch data folder, tiny behaviours, levels
// generated as scene files (so that they load the way a shipped level does) and a heap meter.
#pragma once

#include "content/json_text.hpp"
#include "platform/engine.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace qt::bench {

/// An engine whose settings live in a scratch folder removed with it.
struct World {
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

/// A behaviour whose only work is a named action for the scheduler.
class Pinger final : public Behaviour {
    QT_COMPONENT(Pinger)
    int calls = 0;
    void Ping() { ++calls; }
    static void reflect(TypeBuilder<Pinger>& t);
};

/// What a generated level holds besides its floor of blocks.
struct LevelShape {
    int side = 10;       // side × side blocks, each linked to its four neighbours both ways
    int watchers = 0;    // checkRotation watchers, each gating two connections
    int conditions = -1; // path conditions of a GameManager (-1: no GameManager)
    int pivots = 10;     // plain turning objects the watchers and conditions read
    bool heroine = false;
};

/// The block id of floor cell (x, z).
std::string blockId(int x, int z);
/// A level as scene-file JSON: blocks by the content conventions (Walkable, solid BoxCollider,
/// MeshRenderer; a first child with testTrigger and a trigger BoxCollider).
Json levelJson(const LevelShape& shape);
/// Build `scene` into the world's engine as the running scene.
void loadInto(World& w, const Json& scene, const std::string& name);
/// Read a shipped scene file (path relative to the source tree's content/scenes).
Json shippedScene(const std::string& file);

/// Bytes in use on the C heap, mapped blocks included (mallinfo2: Bullet's allocations count
/// too).
std::size_t heapInUse();

} // namespace qt::bench
