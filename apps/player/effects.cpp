// Particles and rain.
#include "player/effects.hpp"

#include "player/gl_renderer.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/render.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

float Particles::random() {
    // xorshift32: plenty for sparks, and independent of the game's generator.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits over 2^24 fit a float exactly, so the result is at least 0 and stays below
    // 1.
    return float(seed_ & 0xFFFFFF) / float(0x1000000);
}

// Compares each system's play count with the one last seen, so several plays between two calls
// give a single burst. A system met for the first time counts as seen at 0.
void Particles::update(Engine& e, float dt, float budget) {
    for (ParticleSystem* ps : e.findObjectsOfType<ParticleSystem>()) {
        int& seen = seenPlays_[ps->handle()];
        if (ps->playCount() <= seen) continue;
        // Noted before the enabled test, so a play made while the system is disabled does not
        // burst later when it is enabled.
        seen = ps->playCount();
        if (!ps->enabled) continue;
        Color c(1.0f, 0.95f, 0.8f, 1.0f);
        if (auto* mr = ps->gameObject().getComponent<MeshRenderer>())
            c = Color(Vec3(mr->material.color), 1.0f);
        const Vec3 origin = ps->transform().position();
        // A budget of 0.5 gives 14 sparks; 0.1 would give 2 and is raised to 4.
        const int n = std::max(4, int(28 * budget));
        for (int i = 0; i < n; ++i) {
            const float a = random() * 6.2831853f, up = 1.2f + random() * 1.8f;
            const float out = 0.6f + random() * 1.2f;
            Particle p;
            p.position = origin;
            p.velocity = Vec3(std::cos(a) * out, up, std::sin(a) * out);
            p.life = 0.5f + random() * 0.5f;
            p.size = 0.04f + random() * 0.05f;
            p.color = c;
            particles_.push_back(p);
        }
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= 6.0f * dt;
        p.position += p.velocity * dt;
    }
    // Runs after ageing, so what draw() sees has age below life and its alpha stays above 0.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

void Particles::draw(Renderer& r, const Camera& cam) const {
    const Vec3 right = cam.transform().right(), up = cam.transform().up();
    for (const Particle& p : particles_) {
        Color c = p.color;
        c.a = 1.0f - p.age / p.life;
        r.quad3(p.position, right * p.size, up * p.size, c);
    }
}

// Forgetting the seen counts too means that a system whose play count is already above 0 bursts at
// the next update.
void Particles::clear() {
    particles_.clear();
    seenPlays_.clear();
}

bool rainActive(const Engine& e) {
    for (RainEffect* rain : e.findObjectsOfType<RainEffect>())
        if (rain->enabled) return true;
    return false;
}

void drawRain(Renderer& r, Vec2 screen, double seconds, float density) {
    r.rect(Vec4(0, 0, screen.x, screen.y), Color(0.12f, 0.16f, 0.26f, 0.18f));
    const int n = std::max(20, int(260 * density));
    const float fall = 1100.0f, slant = 0.22f;
    for (int i = 0; i < n; ++i) {
        // Fixed per-streak offsets from a hash of its index; position from time.
        std::uint32_t h = std::uint32_t(i) * 2654435761u;
        h ^= h >> 15;
        const float fx = float(h & 0xFFFF) / 65536.0f, fy = float((h >> 16) & 0xFFFF) / 65536.0f;
        const float speed = fall * (0.8f + 0.4f * fx);
        const float len = 26.0f + 18.0f * fy;
        const float span = screen.y + len;
        // The span includes the streak's own length, so it wraps only once out of view: with a
        // height of 720 and a length of 30, y runs from 720 down to just above -30.
        const float y = screen.y - std::fmod(float(fy * span + seconds * speed), span);
        // Moves left as y drops, at the slope the streak is drawn with. Adding four widths keeps
        // fmod's argument positive for ordinary window shapes, and the result spans 100 units
        // beyond either side.
        const float x = std::fmod(fx * (screen.x + 200.0f) - (screen.y - y) * slant + screen.x * 4,
                                  screen.x + 200.0f) -
                        100.0f;
        const Vec3 top(x, y + len, 0), bottom(x - len * slant, y, 0);
        const Vec3 side(1.2f, 0, 0);
        r.triangle(top - side, top + side, bottom + side, Color(0.82f, 0.87f, 0.95f, 0.45f));
        r.triangle(top - side, bottom + side, bottom - side, Color(0.82f, 0.87f, 0.95f, 0.45f));
    }
}

} // namespace qt::player
