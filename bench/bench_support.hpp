// Shared fixtures of the benchmarks: an engine on a scratch data folder and tiny behaviours.
#pragma once

#include "platform/engine.hpp"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace qt::bench {

struct World {
    World() {
        dir = std::filesystem::temp_directory_path() / ("qt-bench-" + std::to_string(::getpid()));
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir, 0});
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

/// A behaviour whose only work is a named action for the scheduler.
class Pinger final : public Behaviour {
    QT_COMPONENT(Pinger)
    int calls = 0;
    void Ping() { ++calls; }
    static void reflect(TypeBuilder<Pinger>& t) { t.action("Ping", &Pinger::Ping); }
};

} // namespace qt::bench
