// LevelGenerator: scatters wall copies over a grid of cells and places one player copy on the
// first free cell, when its scene starts.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class LevelGenerator final : public Behaviour {
    QT_COMPONENT(LevelGenerator)
    static constexpr int kMaxSize = 1000; // 501 × 501 cells at most
    int width = 10;
    int height = 10;
    Ref<GameObject> wall;
    Ref<GameObject> player;
    bool playerSpawned = false;

    void onBegin() override;
    void GenerateLevel();
    static void reflect(TypeBuilder<LevelGenerator>& t);
};

} // namespace qt
