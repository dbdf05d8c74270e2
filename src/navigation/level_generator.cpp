// The random test layout: cells every 2 units over width × height, one draw per cell.
#include "navigation/level_generator.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

void LevelGenerator::onBegin() {
    GenerateLevel();
}

void LevelGenerator::GenerateLevel() {
    if (width < 0) return;
    // Beyond this the grid is a typo or an attack: 2e9 took hours of draws before its first wall.
    if (width > kMaxSize || height > kMaxSize)
        throw ContentError("LevelGenerator size " + std::to_string(width) + " x " +
                           std::to_string(height) + " is beyond " + std::to_string(kMaxSize) +
                           " x " + std::to_string(kMaxSize));
    const float halfW = float(width) * 0.5f;
    const float halfH = float(height) * 0.5f;
    const Quat unrotated{1, 0, 0, 0};
    for (int x = 0; x <= width; x += 2) {
        for (int z = 0; z <= height; z += 2) {
            // One draw per cell, also once the player stands somewhere.
            const float r = engine().random().value();
            if (r > 0.7f) {
                engine().instantiate(*wall, &transform(),
                                     Vec3(float(x) - halfW, 1, float(z) - halfH), unrotated);
            } else if (!playerSpawned) {
                engine().instantiate(*player, nullptr,
                                     Vec3(float(x) - halfW, 1.25f, float(z) - halfH), unrotated);
                playerSpawned = true;
            }
        }
    }
}

QT_TYPE_INFO(LevelGenerator)

void LevelGenerator::reflect(TypeBuilder<LevelGenerator>& t) {
    t.doc("Scatters copies of a wall over a grid at random and places one player copy");
    t.field(QT_FIELD(width))
        .doc("Extent of the grid along x, in world units")
        .field(QT_FIELD(height))
        .doc("Extent of the grid along z, in world units")
        .field(QT_FIELD(wall))
        .doc("Template copied onto wall cells")
        .field(QT_FIELD(player))
        .doc("Template copied once onto the first free cell")
        .field(QT_FIELD(playerSpawned))
        .doc("Set once the player copy exists")
        .action("GenerateLevel", &LevelGenerator::GenerateLevel);
}

} // namespace qt
