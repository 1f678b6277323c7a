/*
 * Builds the numbered save keys by joining a prefix, a decimal index and a suffix in one helper.
 * Changing a spelling would leave values already saved under the old key unread.
 */
#include "game/state/SavedKeys.h"

#include <cassert>

namespace game::keys {

namespace {
std::string numbered(const char* prefix, int n, const char* suffix) {
    assert(n >= 0);
    return prefix + std::to_string(n) + suffix;
}
}  // namespace

std::string level_unlock(int n) { return numbered("level", n, "Unlock"); }
std::string parking_level_unlock(int n) { return numbered("parkinglevel", n, "unlock"); }
std::string timed_parking_unlock(int n) { return numbered("level", n, "UnlockParking"); }
// The prefix is itself a fixed key, so index 2 gives "currentbusindex2" beside the plain
// "currentbusindex".
std::string bus_owned(int n) { return numbered(current_bus_index, n, ""); }
std::string unlock_level(int n) { return numbered("Unlocklevel", n, ""); }
std::string pickdrop_best_time(int n) { return numbered("pickdropLevel", n, "BestTime"); }
std::string pickdrop_stars(int n) { return numbered("pickdropLevel", n, "Stars"); }

}  // namespace game::keys
