#pragma once
// The promises the monkey checks after every event: the balance is never
// negative and moves only by the rewards and purchases the game reported
// ("PROGRESS:" lines), an unlock or a bought bus is never taken back and
// never appears unreported, the time scale is 0 or 1, and the scene's
// objects and the process's memory stay bounded.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Store;
}

namespace app {

// What the monkey saw after one event.
struct MonkeySight {
    std::vector<std::string> log;  // lines written during the event
    float time_scale = 1.0f;
    std::string scene;             // the running scene's name
    std::size_t objects = 0;       // objects in it
    std::uint64_t resident_bytes = 0;
};

class MonkeyWatch {
public:
    // Objects may grow this far past what a scene had when first seen, and
    // memory this far past the first sight.
    static constexpr std::size_t kObjectSlack = 2000;
    static constexpr std::uint64_t kMemorySlack = 1536ull << 20;

    explicit MonkeyWatch(const engine::Store& store);
    // Empty when every promise holds; else the first broken one, in one line.
    std::string check(const engine::Store& store, const MonkeySight& sight);

    // Every key of the numbered unlock and ownership families (n from 0 to 99).
    static const std::vector<std::string>& kept_keys();

private:
    std::string check_balance(const engine::Store& store, const std::vector<std::string>& log);
    std::string check_kept(const engine::Store& store, const std::vector<std::string>& log);
    std::string check_bounds(const MonkeySight& sight);

    std::int32_t balance_ = 0;
    std::set<std::string> kept_;  // keys at 1 that must stay 1
    std::map<std::string, std::size_t> scene_objects_;
    std::uint64_t first_resident_ = 0;
};

// The resident memory of this process, 0 when it cannot be read.
std::uint64_t resident_bytes();

}  // namespace app
