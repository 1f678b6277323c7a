#include <gtest/gtest.h>

#include "game/art/GameArt.h"

namespace {

// The render tests draw the game's own models and pictures and play its sounds.
class GameArtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { game::register_art(); }
};

const ::testing::Environment* const kGameArt = ::testing::AddGlobalTestEnvironment(new GameArtEnvironment);

}  // namespace
