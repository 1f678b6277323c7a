/*
 * Checks that the test program compiles with these headers and runs.
 */
#include <gtest/gtest.h>
#include "engine/core/Component.h"
#include "engine/store/Store.h"
TEST(Smoke, Builds) { EXPECT_EQ(1, 1); }
