// Visual effects the logic only switches: particle bursts from playing ParticleSystems and the
// screen-space rain of an enabled RainEffect. Simulated here with the player's own random numbers
// so that the engine's seeded generator (and with it every script's outcome) is never touched.
#pragma once

#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace qt {
class Engine;
class Camera;
} // namespace qt

namespace qt::player {

class Renderer;

class Particles {
  public:
    /// Spawn a burst for every ParticleSystem played since the last call; age the particles.
    /// `budget` scales the burst size (quality level).
    void update(Engine& e, float dt, float budget);
    /// Camera-facing quads; call inside Renderer::begin3D.
    void draw(Renderer& r, const Camera& cam) const;
    void clear();
    std::size_t count() const { return particles_.size(); }

  private:
    struct Particle {
        Vec3 position, velocity;
        float age = 0, life = 1, size = 0.08f;
        Color color;
    };
    float random();
    std::vector<Particle> particles_;
    std::map<Handle, int> seenPlays_;
    std::uint32_t seed_ = 0x9E3779B9u;
};

/// True when an active, enabled RainEffect is in the scene.
bool rainActive(const Engine& e);

/// Slanted falling streaks over the whole view; call inside Renderer::begin2D. `density` is the
/// quality level's share of the full number of streaks.
void drawRain(Renderer& r, Vec2 screen, double seconds, float density);

} // namespace qt::player
