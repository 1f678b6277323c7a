/*
 * Checks each event's effects by comparing the store and the process with what the event's log
 * lines account for. The constructor takes the starting balance and the keys already at 1 as the
 * baseline. After that, check needs one call per event with just that event's lines, because a
 * line given twice would be counted twice. The balance and the kept keys move forward from call to
 * call, while object counts and memory are measured against their first sight.
 */
#include "app/MonkeyWatch.h"

#include <cstdio>
#include <unistd.h>

#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace app {

namespace {

constexpr int kNumbered = 100;
const std::string kPaid = "PROGRESS: paid ";
const std::string kBought = "PROGRESS: bought bus ";
const std::string kUnlocked = "PROGRESS: unlocked ";

// The number that follows `prefix` in `line`, if the line starts with it.
bool number_after(const std::string& line, const std::string& prefix, std::int64_t& out) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    return std::sscanf(line.c_str() + prefix.size(), "%lld", reinterpret_cast<long long*>(&out)) == 1;
}

// "PROGRESS: bought bus B for P coins, ..." -> B and P.
bool purchase(const std::string& line, std::int64_t& bus, std::int64_t& price) {
    if (line.compare(0, kBought.size(), kBought) != 0) return false;
    long long b = 0, p = 0;
    if (std::sscanf(line.c_str() + kBought.size(), "%lld for %lld", &b, &p) != 2) return false;
    bus = b;
    price = p;
    return true;
}

bool reported_unlock(const std::vector<std::string>& log, const std::string& key) {
    for (const std::string& line : log) {
        if (line.compare(0, kUnlocked.size(), kUnlocked) != 0) continue;
        const std::string rest = line.substr(kUnlocked.size());
        // The key must end the line or be followed by ";", so a key ending in 1 is not matched by
        // a line about the same key ending in 10.
        if (rest == key || rest.compare(0, key.size() + 1, key + ";") == 0) return true;
    }
    return false;
}

// Log lines name a bus by number and the store by key, so each number is turned into its key; the
// range test comes first, keeping the cast to int lossless.
bool reported_purchase(const std::vector<std::string>& log, const std::string& key) {
    std::int64_t bus = 0, price = 0;
    for (const std::string& line : log)
        if (purchase(line, bus, price) && bus >= 0 && bus < kNumbered &&
            game::keys::bus_owned(static_cast<int>(bus)) == key)
            return true;
    return false;
}

}  // namespace

const std::vector<std::string>& MonkeyWatch::kept_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (int n = 0; n < kNumbered; ++n)
            for (const std::string& key : {game::keys::level_unlock(n), game::keys::parking_level_unlock(n),
                                           game::keys::timed_parking_unlock(n), game::keys::unlock_level(n),
                                           game::keys::bus_owned(n)})
                all.push_back(key);
        return all;
    }();
    return keys;
}

MonkeyWatch::MonkeyWatch(const engine::Store& store) : balance_(store.get_int(game::keys::rewarded_coins)) {
    for (const std::string& key : kept_keys())
        if (store.get_int(key) == 1) kept_.insert(key);
}

// Stops at the first broken promise, so the later checks neither run nor update their state for
// that event.
std::string MonkeyWatch::check(const engine::Store& store, const MonkeySight& sight) {
    if (sight.time_scale != 0.0f && sight.time_scale != 1.0f)
        return "the time scale is " + std::to_string(sight.time_scale) + ", neither 0 nor 1";
    if (std::string broken = check_balance(store, sight.log); !broken.empty()) return broken;
    if (std::string broken = check_kept(store, sight.log); !broken.empty()) return broken;
    return check_bounds(sight);
}

// From 100 coins, lines paying 50 and buying a bus for 120 give 30 expected. The sum is 64-bit so
// that it can pass the 32-bit limit without wrapping.
std::string MonkeyWatch::check_balance(const engine::Store& store, const std::vector<std::string>& log) {
    std::int64_t expected = balance_, amount = 0, bus = 0;
    for (const std::string& line : log) {
        if (number_after(line, kPaid, amount)) expected += amount;
        if (purchase(line, bus, amount)) expected -= amount;
    }
    const std::int32_t now = store.get_int(game::keys::rewarded_coins);
    const std::int64_t before = balance_;
    // Moved forward before any return, so the next event is measured from the stored figure even
    // after a mismatch.
    balance_ = now;
    if (now < 0) return "the balance is negative: " + std::to_string(now);
    // Rewards stop at the largest figure, so a reported sum may exceed it.
    const std::int64_t top = 2147483647;
    // With 2147483600 coins and 100 paid, 2147483700 is expected and a balance of exactly
    // 2147483647 is accepted.
    if (now != expected && !(expected > top && now == top))
        return "the balance went from " + std::to_string(before) + " to " + std::to_string(now) +
               " but the rewards and purchases reported come to " + std::to_string(expected);
    return "";
}

std::string MonkeyWatch::check_kept(const engine::Store& store, const std::vector<std::string>& log) {
    for (const std::string& key : kept_)
        if (store.get_int(key) != 1)
            return "\"" + key + "\" was taken back (now " + std::to_string(store.get_int(key)) + ")";
    for (const std::string& key : kept_keys()) {
        if (kept_.count(key) || store.get_int(key) != 1) continue;
        if (!reported_unlock(log, key) && !reported_purchase(log, key))
            return "\"" + key + "\" became 1 with no unlock or purchase reported";
        // From the next call on, this key needs no report but must stay at 1.
        kept_.insert(key);
    }
    return "";
}

std::string MonkeyWatch::check_bounds(const MonkeySight& sight) {
    // Only the first visit sets a scene's count: one first seen with 300 objects passes at 2300
    // and fails at 2301.
    const auto [first, inserted] = scene_objects_.try_emplace(sight.scene, sight.objects);
    if (!inserted && sight.objects > first->second + kObjectSlack)
        return "scene '" + sight.scene + "' holds " + std::to_string(sight.objects) + " objects, " +
               std::to_string(first->second) + " when first seen";
    // Zero means no reading yet, so a failed read never becomes the baseline.
    if (first_resident_ == 0) first_resident_ = sight.resident_bytes;
    if (sight.resident_bytes > first_resident_ + kMemorySlack)
        return "resident memory grew from " + std::to_string(first_resident_ >> 20) + " MiB to " +
               std::to_string(sight.resident_bytes >> 20) + " MiB";
    return "";
}

std::uint64_t resident_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // The second field of statm counts resident pages, hence the page size.
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace app
