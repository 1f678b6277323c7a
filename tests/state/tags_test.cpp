#include "game/state/Tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tags are compared exactly, so one wrong letter silently breaks a find or a contact test.
TEST(Tags, EveryTagHasItsSceneSpelling) {
    const std::vector<std::string> spelled = {
        "Player",
        "Passenger",
        "PickupPoint",
        "DropPoint",
        "FailPoint",
        "TargetPoint",
        "PassengerDestination",
        "PickDropCamera",
        "startPoint",
        "BusEnterPoint",
        "Carwash",
        "trrafc",
        "trafficbus",
    };
    ASSERT_EQ(game::tags::all.size(), spelled.size());
    for (std::size_t i = 0; i < spelled.size(); ++i) EXPECT_EQ(game::tags::all[i], spelled[i]) << i;
}

}  // namespace
