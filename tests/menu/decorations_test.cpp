/*
 * Times two menu decorations by game time: a GoCr that steps through four images and then shows a
 * button, and an FSlider that fills an image. SetUp loads a scene holding both and keeps pointers
 * to its parts. Tests move the clock forward with until or run_frame and read the active flags and
 * the fill amount.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/menu/FSlider.h"
#include "game/menu/GoCr.h"

namespace {

// A logo sequence of four separate images with its button, and a fill bar.
class Decorations : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        game::register_components(registry);
        runtime->set_build_list({{"MainMenu", ""}}, [this](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            // The builder appends, and shown_image looks at the first four entries, so leftovers
            // from an earlier load would be read in place of the new images.
            images.clear();
            engine::Object* canvas = s.create_object("Canvas");
            sequence = s.create_object("Sequence", canvas);
            auto* gocr = sequence->add<game::GoCr>();
            for (int i = 0; i < 4; ++i) {
                // The images hang from the canvas beside the sequence, not under it, so hiding the
                // sequence does not hide them.
                images.push_back(s.create_object("Image" + std::to_string(i), canvas));
                gocr->gopanelk.push_back(images.back()->ref());
            }
            button = s.create_object("Continue", canvas);
            // Hidden at first, so that seeing it later shows the sequence has ended.
            button->set_active(false);
            gocr->uibut = button->ref();
            engine::Object* bar = s.create_object("Bar", canvas);
            fill = bar->add<engine::Image>();
            bar->add<game::FSlider>();
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
    }
    // Runs frames until game time reaches t (frames of 1/60 s).
    void until(double t) {
        while (runtime->time() < t - 1e-6) runtime->run_frame(1.0 / 60.0);
    }
    // Finds the one active image by its own flag. A second hit turns the result into -2 and it
    // stays so: images 1 and 2 together give -1, then 1, then -2.
    int shown_image() const {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (images[static_cast<std::size_t>(i)]->active_self()) found = found == -1 ? i : -2;
        return found;  // -1 none, -2 more than one
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* sequence = nullptr;
    engine::Object* button = nullptr;
    std::vector<engine::Object*> images;
    engine::Image* fill = nullptr;
};

TEST_F(Decorations, SequenceShowsEachImageForTwoSecondsThenTheButton) {
    const struct {
        double t;
        int image;
    } rows[] = {{0.5, 0}, {1.9, 0}, {2.1, 1}, {3.9, 1}, {4.1, 2}, {5.0, 2}, {5.9, 2}, {6.1, 3}, {7.9, 3}};
    // The times lie just before and after the changes at 2, 4 and 6 s. They must rise, as until
    // cannot turn the clock back.
    for (const auto& row : rows) {
        until(row.t);
        EXPECT_EQ(shown_image(), row.image) << row.t;
        EXPECT_TRUE(sequence->active_self()) << row.t;
        EXPECT_FALSE(button->active_self()) << row.t;
    }
    until(8.1);
    EXPECT_TRUE(button->active_self());
    EXPECT_FALSE(sequence->active_self());
    // The last image is not part of the sequence's object, so it stays.
    EXPECT_EQ(shown_image(), 3);
    // Long after the end, the sequence must not have started over or hidden its last image.
    until(20.0);
    EXPECT_TRUE(button->active_self());
    EXPECT_EQ(shown_image(), 3);
}

TEST_F(Decorations, FillBarIsHalfFullAfterOneSecondAndFullFromTwo) {
    // A leftover amount that the first frame has to reset to zero.
    fill->fill_amount = 0.8f;
    runtime->run_frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.0f);
    // The first frame shows zero, so filling is measured from 1/60 s: half after one more second,
    // full after two.
    until(1.0 + 1.0 / 60.0);
    EXPECT_NEAR(fill->fill_amount, 0.5f, 1e-4);
    until(2.0 + 1.0 / 60.0);
    EXPECT_NEAR(fill->fill_amount, 1.0f, 1e-4);
    until(6.0);
    // An exact comparison, since the amount must stop at 1 and not creep past it.
    EXPECT_EQ(fill->fill_amount, 1.0f);
}

TEST_F(Decorations, NeitherAdvancesWhileTimeIsFrozen) {
    runtime->run_frame(1.0 / 60.0);
    runtime->set_time_scale(0.0f);
    // Ten seconds' worth of frames, longer than the whole sequence. They are counted because until
    // would loop forever while game time stands still.
    for (int i = 0; i < 600; ++i) runtime->run_frame(1.0 / 60.0);
    EXPECT_EQ(shown_image(), 0);
    EXPECT_FALSE(button->active_self());
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.0f);

    runtime->set_time_scale(1.0f);
    // Together with the first frame this gives about 2.07 s of game time, past the first change
    // and well before the second.
    until(runtime->time() + 2.05);
    EXPECT_EQ(shown_image(), 1);
}

}  // namespace
