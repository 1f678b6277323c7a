#pragma once
// Sparks, smoke, confetti: small round dots that fly from their object's
// position and fade. Headless data like the rest of the view: it simulates
// here on the scaled frame time and the renderer only reads the live dots.
//
// When the object becomes active (or the component enabled), `burst` dots
// leave at once and `rate` more per second follow for `duration` seconds
// (0: for as long as it stays active). Each flies at 0.5 to 1 times `speed`
// in a random direction within `spread` degrees of the object's up axis,
// falls with `gravity` and lives `lifetime` seconds, its size, colour and
// alpha going linearly from the start to the end values. Dots live in the
// world: moving the object later leaves them where they are. Deactivating
// or disabling clears them; the same `seed` gives the same dots.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    // Hard ceiling on `max_particles`, so a typing slip cannot eat the memory.
    static constexpr std::int32_t kMostParticles = 100000;

    std::int32_t burst = 30;
    float rate = 0.0f;      // per second
    float duration = 0.0f;  // of the continuous emission; 0 forever
    float lifetime = 1.5f;
    float speed = 4.0f;
    float spread = 180.0f;  // half-angle of the cone around up, degrees
    float gravity = 0.0f;   // downwards; negative rises
    float size_start = 0.4f, size_end = 0.1f;
    Vec3 color_start{1.0f}, color_end{1.0f};
    float alpha_start = 1.0f, alpha_end = 0.0f;
    std::int32_t max_particles = 500;
    std::int32_t seed = 1;
    // Plays on real time: an effect that goes off as the game stops behind
    // an end panel (an explosion, confetti) still plays out.
    bool unscaled_time = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
    };
    // What a dot looks like at a point of its life.
    struct Look {
        float size;
        Vec3 color;
        float alpha;
    };

    // Emits the burst again, keeping the dots already flying.
    void Play();

    // The live dots, in no particular order.
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t live_count() const { return particles_.size(); }
    // 0 at birth, 1 at the end of its lifetime.
    Look look_at(float life_fraction) const;
    Look look_of(const Particle& p) const { return look_at(p.age / safe_lifetime()); }

    void on_created() override;
    void on_enable() override;
    void on_disable() override;
    void on_frame() override;

    static void describe(Describer<ParticleEmitter>& d);

private:
    float safe_lifetime() const;
    std::size_t capacity() const;
    void emit(std::int32_t count, float age);
    void emit_continuous(float dt);
    void age_particles(float dt);
    Vec3 random_direction();
    float random01();

    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0;
    float emitting_for_ = 0.0f;  // seconds of continuous emission so far
    float owed_ = 0.0f;          // fraction of a dot carried to the next frame
};

}  // namespace engine
