/*
 * Simulates the dots of one emitter on the CPU. Dots enter the dense array through emit, either as
 * a burst from on_enable and Play or as a stream from emit_continuous. Each frame first ages the
 * dots already there and then adds the new ones, which arrive with the age they have reached by
 * the end of that frame. All randomness is drawn from one state, rng_, which on_created must seed
 * before the first emit.
 */
#include "engine/view/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Spreads neighbouring seeds far apart, and never leaves the state at zero.
std::uint64_t mix_seed(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x ? x : 0x2545f4914f6cdd1dull;
}

// Needed before std::max and std::clamp, which let a NaN in their first argument through.
float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

void ParticleEmitter::describe(Describer<ParticleEmitter>& d) {
    d.field("burst", &ParticleEmitter::burst);
    d.field("rate", &ParticleEmitter::rate);
    d.field("duration", &ParticleEmitter::duration);
    d.field("lifetime", &ParticleEmitter::lifetime);
    d.field("speed", &ParticleEmitter::speed);
    d.field("spread", &ParticleEmitter::spread);
    d.field("gravity", &ParticleEmitter::gravity);
    d.field("size_start", &ParticleEmitter::size_start);
    d.field("size_end", &ParticleEmitter::size_end);
    d.field("color_start", &ParticleEmitter::color_start);
    d.field("color_end", &ParticleEmitter::color_end);
    d.field("alpha_start", &ParticleEmitter::alpha_start);
    d.field("alpha_end", &ParticleEmitter::alpha_end);
    d.field("max_particles", &ParticleEmitter::max_particles);
    d.field("seed", &ParticleEmitter::seed);
    d.field("unscaled_time", &ParticleEmitter::unscaled_time);
    d.method("Play", &ParticleEmitter::Play);
}

void ParticleEmitter::on_created() {
    // Going through 32 bits avoids sign extension: seed -1 becomes 4294967295. The state must not
    // stay 0, because random01 would then return 0 for ever.
    rng_ = mix_seed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    // Storage for every dot up front: no allocation while it plays.
    particles_.reserve(capacity());
}

// Restarts the continuous stream from its beginning. The random state is not reseeded, so a second
// enable continues the sequence instead of repeating the first burst.
void ParticleEmitter::on_enable() {
    emitting_for_ = 0.0f;
    owed_ = 0.0f;
    emit(burst, 0.0f);
}

void ParticleEmitter::on_disable() { particles_.clear(); }

// Leaves emitting_for_ and owed_ alone, so a stream whose duration has run out does not start
// again.
void ParticleEmitter::Play() {
    if (!active_and_enabled()) return;
    emit(burst, 0.0f);
}

void ParticleEmitter::on_frame() {
    const float dt = unscaled_time ? static_cast<float>(runtime().clock().unscaled_dt) : runtime().dt();
    // Written as a negated test so that NaN also returns, not just zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Ageing comes first: new dots already include their share of this frame and would otherwise
    // be moved twice.
    age_particles(dt);
    emit_continuous(dt);
}

ParticleEmitter::Look ParticleEmitter::look_at(float t) const {
    t = std::clamp(finite_or(t, 1.0f), 0.0f, 1.0f);
    return {std::max(glm::mix(size_start, size_end, t), 0.0f), glm::mix(color_start, color_end, t),
            std::clamp(glm::mix(alpha_start, alpha_end, t), 0.0f, 1.0f)};
}

// The lower limit keeps look_of from dividing by zero.
float ParticleEmitter::safe_lifetime() const { return std::max(finite_or(lifetime, 0.0f), 1e-4f); }

std::size_t ParticleEmitter::capacity() const {
    return static_cast<std::size_t>(std::clamp(max_particles, 0, kMostParticles));
}

void ParticleEmitter::age_particles(float dt) {
    const float life = safe_lifetime();
    const Vec3 fall = -kUp * finite_or(gravity, 0.0f);
    // Swap the dead with the last: order does not matter, the array stays dense.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= life) {
            p = particles_.back();
            particles_.pop_back();
            // i stays put, because the dot just moved into this slot has not been aged yet.
            continue;
        }
        // Position uses the velocity from before the step, which is exact for constant gravity.
        // From rest with gravity 10 and dt 0.1 a dot falls 0.05; updating velocity first would
        // make it 0.15.
        p.position += p.velocity * dt + 0.5f * fall * dt * dt;
        p.velocity += fall * dt;
        ++i;
    }
}

void ParticleEmitter::emit_continuous(float dt) {
    const float per_second = finite_or(rate, 0.0f);
    if (per_second <= 0.0f) return;
    const float length = finite_or(duration, 0.0f);
    float window = dt;
    // The last frame is cut to the time left: with duration 1, 0.9 already emitted and dt 0.25,
    // the window is 0.1.
    if (length > 0.0f) window = std::min(dt, length - emitting_for_);
    if (window <= 0.0f) return;
    emitting_for_ += window;
    // Each dot is born at its own moment of the frame, so a stream has no gaps.
    owed_ += per_second * window;
    const float step = 1.0f / per_second;
    // Birth time of the newest dot, counted from the start of the frame; the loop steps back to
    // older ones. At rate 10, window 0.25 and nothing owed, owed_ becomes 2.5, so two dots are
    // born at 0.2 and 0.1 and half a dot is carried over.
    float born = window - (owed_ - std::floor(owed_)) * step;
    const auto count = static_cast<std::int32_t>(std::min(std::floor(owed_), 1e6f));
    owed_ -= static_cast<float>(count);
    for (std::int32_t k = 0; k < count; ++k, born -= step) emit(1, dt - std::max(born, 0.0f));
}

void ParticleEmitter::emit(std::int32_t count, float age) {
    // The inner min keeps the unsigned subtraction from wrapping when max_particles is lowered
    // below the live count. Dots that find no room are dropped, not postponed.
    const std::size_t room = capacity() - std::min(capacity(), particles_.size());
    const std::size_t n = std::min(room, static_cast<std::size_t>(std::max(count, 0)));
    // In a long frame a dot may have lived its whole life already.
    if (age >= safe_lifetime()) return;
    const Vec3 origin = object().position();
    const float fastest = std::max(finite_or(speed, 0.0f), 0.0f);
    const Vec3 fall = -kUp * finite_or(gravity, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 velocity = random_direction() * fastest * (0.5f + 0.5f * random01());
        // Places the dot where it would be after flying for its age, by the same formula as
        // age_particles.
        particles_.push_back({origin + velocity * age + 0.5f * fall * age * age, velocity + fall * age, age});
    }
}

// Uniform over the cap of the sphere within `spread` of the object's up.
Vec3 ParticleEmitter::random_direction() {
    const float half_angle = glm::radians(std::clamp(finite_or(spread, 0.0f), 0.0f, 180.0f));
    // The area of a cap grows evenly with its height, so an even cosine gives even directions.
    // Spread 90 draws from 1 down to 0, the upper half; 180 goes down to -1, the whole sphere.
    const float cos_theta = 1.0f - random01() * (1.0f - std::cos(half_angle));
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = kTwoPi * random01();
    const Vec3 up = object().up();
    // When up is nearly parallel to kUp their cross product is close to zero and cannot be
    // normalised reliably, so kRight takes over.
    const Vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, kUp)) : glm::normalize(glm::cross(up, kRight));
    const Vec3 other = glm::cross(up, side);
    return up * cos_theta + (side * std::cos(phi) + other * std::sin(phi)) * sin_theta;
}

// xorshift64*: the top 24 bits make an even float in [0, 1).
float ParticleEmitter::random01() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t out = rng_ * 0x2545f4914f6cdd1dull;
    // A float holds 24 significant bits, so the conversion is exact and the largest result is
    // 16777215 / 16777216. Keeping more bits could round up to 1.
    return static_cast<float>(out >> 40) * (1.0f / 16777216.0f);
}

}  // namespace engine
