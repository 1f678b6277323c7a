#pragma once
// Plays named animation states on an object. The renderer poses the mesh
// from `state` and `state_time`; game code only picks the state.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

// A name that stamps every write: reads and compares like the string, and
// any assignment (from code, the scene loader or a scenario's `set`) takes
// a stamp no other write anywhere has taken, so a reader that keeps the
// stamp it saw knows the name is unchanged by comparing one number, also
// across a component replaced at the same address.
class StampedName {
public:
    StampedName() : stamp_(next_stamp()) {}
    StampedName(const char* value) : value_(value), stamp_(next_stamp()) {}
    StampedName(std::string value) : value_(std::move(value)), stamp_(next_stamp()) {}
    StampedName(const StampedName& other) : value_(other.value_), stamp_(next_stamp()) {}
    StampedName& operator=(const StampedName& other) { return *this = other.value_; }
    StampedName& operator=(const std::string& value) {
        value_ = value;
        stamp_ = next_stamp();
        return *this;
    }
    StampedName& operator=(const char* value) { return *this = std::string(value); }
    operator const std::string&() const { return value_; }
    const std::string& value() const { return value_; }
    std::uint64_t stamp() const { return stamp_; }
    friend bool operator==(const StampedName& a, const StampedName& b) { return a.value_ == b.value_; }
    friend bool operator==(const StampedName& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const StampedName& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const StampedName& a, const char* b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const StampedName& n) { return out << n.value_; }

private:
    static std::uint64_t next_stamp();
    std::string value_;
    std::uint64_t stamp_;
};

// Reflection reads and writes the plain string; the write is stamped.
template <>
struct FieldTraits<StampedName> {
    static void describe(FieldInfo& f) { FieldTraits<std::string>::describe(f); }
    static Value get(const StampedName& v) { return FieldTraits<std::string>::get(v.value()); }
    static bool set(StampedName& v, const Value& in, std::string& error) {
        std::string value = v.value();
        if (!FieldTraits<std::string>::set(value, in, error)) return false;
        v = value;
        return true;
    }
};

class Animator : public Component {
public:
    // What every frame reads and writes first, next to the component's own
    // flags: a frame over many animators touches one cache line each.
    float speed = 1.0f;         // state time runs at speed × scaled frame time
    ReadOut<float> state_time;  // seconds of the current state, times speed
    // The state playing now; what the scene sets is the state it starts in.
    // Stamped, so a reader every frame compares a number, not the name.
    StampedName state = "idle";
    // The states the object has; when empty, any name is accepted.
    std::vector<std::string> states;

    // Switches to the state from its start; playing the state that already
    // plays changes nothing, so it can be called every frame. An unknown
    // name is logged once and the current state stays.
    void play(const std::string& name);
    // Starts the state from its beginning even when it already plays.
    void restart(const std::string& name);
    float time_in_state() const { return state_time.value; }

    void on_frame() override;
    // All animators of a run in one call, the frame time read once.
    BatchHook frame_batch() const override { return &run_batch; }
    static void describe(Describer<Animator>& d);

private:
    static void run_batch(Component* const* first, std::size_t count);
    void advance(float dt) {
        const float step = dt * speed;
        if (std::isfinite(step)) state_time.value += step;
    }
    bool knows(const std::string& name);
    std::vector<std::string> reported_;
};

}  // namespace engine
