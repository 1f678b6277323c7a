/*
 * Pins the exact spelling of the keys and control-scheme words under which settings are saved,
 * since a changed spelling would leave values in existing saves unread. Fixed keys are compared
 * with literal text, numbered families are built from sample numbers, and a last test puts both
 * kinds together to look for duplicates.
 */
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace game;

struct FixedKey {
    const char* constant;
    const char* text;
};

TEST(SavedKeys, FixedKeysHaveTheirSavedSpelling) {
    const std::vector<FixedKey> table = {
        {keys::rewarded_coins, "rewardedCoins"},   {keys::bus_no, "busNo"},
        {keys::level_no, "levelNo"},               {keys::parking_level_no, "parkinglevelno"},
        {keys::mode, "mode"},                      {keys::scene_to_load, "sceneToLoad"},
        {keys::music, "Music"},                    {keys::volume, "volume"},
        {keys::games_control, "GamesControl"},     {keys::level_no_parking, "levelNoParking"},
        {keys::current_bus_index, "currentbusindex"}, {keys::unlocked_level, "UnlockedLevel"},
    };
    for (const auto& row : table) EXPECT_EQ(std::string(row.constant), row.text);
    // Sizes are compared first because the loop below indexes both lists. It also means that a key
    // added to the fixed list needs a row here, in the same place.
    ASSERT_EQ(keys::fixed.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(std::string(keys::fixed[i]), table[i].text) << i;
}

TEST(SavedKeys, ControlSchemeNames) {
    EXPECT_EQ(std::string(controls::steering_wheel), "SteeringWheel");
    EXPECT_EQ(std::string(controls::touch), "Touch");
    EXPECT_EQ(std::string(controls::gyro), "Gyro");
}

struct FamilyCase {
    // Wraps the builder function so that rows from different families fit in one table.
    std::function<std::string(int)> build;
    int n;
    const char* expected;
};

TEST(SavedKeys, FamiliesUsePlainDecimalDigits) {
    // The numbers run from one digit up to the ten digits of INT_MAX, to show that nothing is
    // padded, grouped or cut short.
    const std::vector<FamilyCase> table = {
        {keys::level_unlock, 0, "level0Unlock"},
        {keys::level_unlock, 2, "level2Unlock"},
        {keys::level_unlock, 10, "level10Unlock"},
        {keys::level_unlock, 100, "level100Unlock"},
        {keys::level_unlock, INT_MAX, "level2147483647Unlock"},
        {keys::parking_level_unlock, 1, "parkinglevel1unlock"},
        {keys::parking_level_unlock, 12, "parkinglevel12unlock"},
        {keys::timed_parking_unlock, 3, "level3UnlockParking"},
        {keys::timed_parking_unlock, 20, "level20UnlockParking"},
        {keys::bus_owned, 0, "currentbusindex0"},
        {keys::bus_owned, 7, "currentbusindex7"},
        {keys::bus_owned, 11, "currentbusindex11"},
        {keys::unlock_level, 5, "Unlocklevel5"},
        {keys::unlock_level, 40, "Unlocklevel40"},
    };
    for (const auto& row : table) EXPECT_EQ(row.build(row.n), row.expected) << row.expected;
}

// Two settings sharing one key would overwrite each other in the save.
TEST(SavedKeys, NoTwoKeysCollide) {
    std::set<std::string> seen;
    std::vector<std::string> all(keys::fixed.begin(), keys::fixed.end());
    // 0 to 120 covers numbers of one, two and three digits. With five families that makes 605
    // built keys beside the 12 fixed ones.
    for (int n = 0; n <= 120; ++n) {
        for (auto build : {keys::level_unlock, keys::parking_level_unlock, keys::timed_parking_unlock,
                           keys::bus_owned, keys::unlock_level}) {
            all.push_back(build(n));
        }
    }
    // insert() reports false in its second part when the key is already in the set, so the failure
    // names the repeated key.
    for (const auto& key : all) EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
    // The family for owned buses is the current bus key with a number added, so number 0 must
    // still write its digit or the two would be the same key.
    EXPECT_NE(keys::bus_owned(0), keys::current_bus_index);
}

}  // namespace
