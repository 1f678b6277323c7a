/*
 * Exercises picture registries, which hold a maker under each name and run it when the picture is
 * first asked for. The early tests look at the engine's own pictures, some in a registry filled on
 * the spot and some in the shared picture_registry(), and judge them by sampling pixels. The later
 * tests get a new registry each and two makers, red and blue, whose global counters show when a
 * maker really ran. Comparing returned pointers, not pixels, tells a kept picture from a freshly
 * made one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/view/Painter.h"
#include "engine/view/Pictures.h"
#include "tests/common/PictureChecks.h"

namespace {

using namespace engine;

using testkit::pixel;

TEST(Pictures, EveryEngineNameGivesAWholePictureOnceAndForAll) {
    PictureRegistry pictures;
    add_engine_pictures(pictures);
    testkit::expect_whole_and_kept(pictures);
    EXPECT_EQ(pictures.find("bus_livery"), nullptr);
    EXPECT_EQ(pictures.find(""), nullptr);
}

// The renderer falls back to "white" for an unknown picture: it is there
// before anyone registers anything.
TEST(Pictures, TheSharedRegistryStartsWithTheEnginesOwn) {
    PictureRegistry pictures;
    add_engine_pictures(pictures);
    for (const auto& name : pictures.names()) EXPECT_TRUE(picture_registry().has(name)) << name;
    const PicturePtr white = picture_registry().find("white");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(pixel(*white, 0, 0), glm::vec4(1.0f));
}

TEST(Pictures, UiShapesAreOpaqueInsideAndClearAtTheCorners) {
    for (const char* name : {"circle", "ring", "star", "marker", "arrow_up", "lock"})
        testkit::expect_ui_shape(picture_registry(), name);
    const PicturePtr up = picture_registry().find("arrow_up"), left = picture_registry().find("arrow_left");
    // The tip of the up arrow is at the top; the left arrow's at the left.
    EXPECT_GT(pixel(*up, up->width / 2, up->height / 8).a, 0.5f);
    EXPECT_EQ(pixel(*up, up->width / 2, up->height - up->height / 16).a, 0.0f);
    EXPECT_GT(pixel(*left, left->width / 8, left->height / 2).a, 0.5f);
}

// The band is laid out so that a window starting at yaw / 360 has `yaw` in its middle.
TEST(Pictures, CompassBandHasNorthInTheMiddleAndEastAQuarterFurther) {
    const PicturePtr band = picture_registry().find("compass_band");
    ASSERT_NE(band, nullptr);
    // Averages the x of the nearly opaque, strongly red pixels in a range of columns. With no such
    // pixel it returns -1, far from the expected middle, so a missing letter fails the check as
    // well.
    const auto red_centre = [&](int from, int to) {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < band->height; ++y)
            for (int x = from; x < to; ++x) {
                const glm::vec4 p = pixel(*band, x, y);
                if (p.a > 0.9f && p.r > 0.8f && p.g < 0.6f) {
                    sum += x;
                    ++count;
                }
            }
        return count ? sum / count : -1.0;
    };
    EXPECT_NEAR(red_centre(0, band->width), band->width * 0.5, 4.0) << "the red N";
    // Looks for one nearly white pixel in the top half of the band, within 10 columns either side
    // of x.
    const auto white_letter = [&](int x) {
        for (int y = 0; y < band->height / 2; ++y)
            for (int dx = -10; dx <= 10; ++dx) {
                const glm::vec4 p = pixel(*band, x + dx, y);
                if (p.a > 0.9f && p.r > 0.9f && p.g > 0.9f) return true;
            }
        return false;
    };
    // Heading h sits at the fraction 0.5 + h / 360 of the width, wrapped at 1: 90 gives 0.75, and
    // 270 gives 1.25, which is 0.25.
    EXPECT_TRUE(white_letter(band->width * 3 / 4)) << "E at heading 90";
    EXPECT_TRUE(white_letter(band->width / 4)) << "W at heading 270";
    // 11/16 is 0.6875, which is heading 67.5, halfway between NE at 45 and E at 90.
    EXPECT_FALSE(white_letter(band->width * 11 / 16)) << "nothing between NE and E";
}

TEST(Pictures, PictureNameFieldsTakeRegisteredNamesOrNothing) {
    PictureName name;
    std::string error;
    EXPECT_TRUE(FieldTraits<PictureName>::set(name, Value(std::string("checker")), error));
    EXPECT_EQ(name.name, "checker");
    // An empty string is accepted and clears the field. That cleared state is what the two refused
    // values further down must leave untouched.
    EXPECT_TRUE(FieldTraits<PictureName>::set(name, Value(std::string()), error));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(FieldTraits<PictureName>::set(name, Value(std::string("checkers")), error));
    EXPECT_NE(error.find("unknown picture 'checkers'"), std::string::npos) << error;
    EXPECT_NE(error.find("known: white, checker"), std::string::npos) << "the known names are listed: " << error;
    EXPECT_FALSE(FieldTraits<PictureName>::set(name, Value(3), error));
    EXPECT_TRUE(name.empty()) << "a refused value leaves the field as it was";

    // This goes into the shared registry and stays there for the rest of the test run.
    picture_registry().add("test_swatch", [] {
        Painter p("test_swatch", 2, 2, true);
        return p.finish();
    });
    EXPECT_TRUE(FieldTraits<PictureName>::set(name, Value(std::string("test_swatch")), error))
        << "a picture registered later is a name scenes may use";
}

// Counts how often each maker ran, to see what the registry keeps.
std::atomic<int> g_red_made{0};
// Atomic because the threaded test may run a maker on several threads at once.
std::atomic<int> g_blue_made{0};

PicturePtr swatch(const char* name, Rgba colour) {
    Painter p(name, 4, 4, true);
    p.fill([&](float, float) { return colour; });
    return p.finish();
}
// A named function, so that passing it to add() twice hands over the same maker.
PicturePtr red() {
    ++g_red_made;
    return swatch("red", Rgba(1, 0, 0, 1));
}
PicturePtr blue() {
    ++g_blue_made;
    return swatch("blue", Rgba(0, 0, 1, 1));
}

// Each test gets its own fixture object and so an empty registry, but the counters are globals and
// must be set back by hand.
class PictureRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_red_made = 0;
        g_blue_made = 0;
    }
    PictureRegistry pictures;
};

TEST_F(PictureRegistryTest, MakesEachPictureOnceOnFirstUse) {
    EXPECT_TRUE(pictures.add("paint", red));
    EXPECT_TRUE(pictures.has("paint"));
    EXPECT_EQ(g_red_made, 0) << "nothing is made when it is registered";
    const PicturePtr first = pictures.find("paint");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pixel(*first, 1, 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(pictures.find("paint"), first);
    EXPECT_EQ(g_red_made, 1);
    // make() runs the maker once more, so the count of 1 has to be checked before this line.
    EXPECT_NE(pictures.make("paint"), first) << "make gives a fresh copy";
    EXPECT_EQ(pictures.find("paint"), first) << "and keeps none";
}

TEST_F(PictureRegistryTest, UnknownOrEmptyNamesGiveNothing) {
    pictures.add("paint", red);
    EXPECT_FALSE(pictures.add("", red));
    EXPECT_FALSE(pictures.add("nothing", nullptr));
    // Near misses: another case, a trailing space, and the name whose null maker was refused
    // above.
    for (const char* name : {"", "Paint", "paint ", "nothing"}) {
        EXPECT_FALSE(pictures.has(name)) << name;
        EXPECT_EQ(pictures.find(name), nullptr) << name;
        EXPECT_EQ(pictures.make(name), nullptr) << name;
    }
    EXPECT_EQ(pictures.names(), std::vector<std::string>{"paint"});
}

TEST_F(PictureRegistryTest, AddingANameAgainReplacesItUnlessItIsTheSameRecipe) {
    pictures.add("paint", red);
    pictures.add("other", blue);
    const PicturePtr kept = pictures.find("paint");
    // Had this dropped the kept picture, the next find() would run red again and the count would
    // be 2.
    pictures.add("paint", red);
    EXPECT_EQ(pictures.find("paint"), kept) << "the same maker again keeps what it made";
    EXPECT_EQ(g_red_made, 1);
    pictures.add("paint", blue);
    const PicturePtr replaced = pictures.find("paint");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(pixel(*replaced, 0, 0), glm::vec4(0, 0, 1, 1)) << "the new maker's picture, not the one kept";
    EXPECT_EQ(pictures.names(), (std::vector<std::string>{"paint", "other"})) << "in the order first added";
}

// Pictures are made ahead on a helper thread while the main thread may ask
// for the same ones: every asker gets the one picture that is kept.
TEST_F(PictureRegistryTest, ThreadsAskingAtOnceShareOnePicture) {
    pictures.add("paint", red);
    std::vector<PicturePtr> seen(4);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is already full size, so no lock is
    // needed. The index is captured by value because the loop changes it.
    for (std::size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = pictures.find("paint"); });
    for (auto& t : threads) t.join();
    for (const PicturePtr& p : seen) EXPECT_EQ(p, pictures.find("paint"));
    // Racing threads may each run the maker before one result is kept, so one to four runs are all
    // accepted.
    EXPECT_GE(g_red_made, 1);
    EXPECT_LE(g_red_made, 4);
}

}  // namespace
