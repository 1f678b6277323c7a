// The camera button's views on one camera object, and the driver's seat view.
#include <string>

#include "game/cameras/CameraRotator.h"
#include "game/cameras/CameraViews.h"
#include "game/cameras/DriverSeatView.h"
#include "game/cameras/MySmoothFollow.h"
#include "game/cameras/SmoothFollowCustoms.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

using game::CameraViews;
using game::DriverSeatView;

// The bus at (10, 0, 20) facing +x, with its seat and its dashboard, and the
// camera with every view but the first switched off, as the scene has it.
class CameraViewsTest : public CameraTest {
protected:
    // With all_views false the camera lacks the components of views 1 and 2, while the first view
    // and the driver's seat remain.
    void build(bool all_views = true) {
        engine::Log::clear();
        start([this, all_views](Scene& s) {
            bus_obj = bus(s, {10.0f, 0.0f, 20.0f}, 90.0f);
            seat = s.create_object("DriverSeat", bus_obj);
            seat->set_local_position({-0.6f, 2.2f, 5.7f});
            seat->set_local_euler({8.0f, 0.0f, 0.0f});
            dashboard = s.create_object("Dashboard", bus_obj);
            // Starts hidden, so a visible dashboard can be put down to the driver's seat view.
            dashboard->set_active(false);
            cam = camera(s, {0.0f, 10.0f, -30.0f});
            cam->add<game::CameraRotator>();
            if (all_views) {
                cam->add<game::SmoothFollowCustoms>()->set_enabled(false);
                cam->add<game::MySmoothFollow>()->set_enabled(false);
            }
            cam->add<DriverSeatView>()->set_enabled(false);
            views = cam->add<CameraViews>();
        });
        // Lets the components start before a test presses the button.
        frames(1);
    }
    // The type of the one enabled view component, or "" for none, "many" for more.
    std::string running_view() const {
        std::string found;
        for (const auto& c : cam->components()) {
            const std::string type = c->type_name();
            // The lens and the switcher stay enabled throughout and are not views, so they must
            // not count as running.
            if (type == "Camera" || type == "CameraViews" || !c->enabled()) continue;
            found = found.empty() ? type : "many";
        }
        return found;
    }

    Object* bus_obj = nullptr;
    Object* seat = nullptr;
    Object* dashboard = nullptr;
    Object* cam = nullptr;
    CameraViews* views = nullptr;
};

TEST_F(CameraViewsTest, EachPressRunsTheNextViewAloneAndWrapsToTheFirst) {
    build();
    EXPECT_EQ(running_view(), "CameraRotator");
    const char* const order[] = {"SmoothFollowCustoms", "MySmoothFollow", "DriverSeatView", "CameraRotator",
                                 "SmoothFollowCustoms"};
    // Five presses go once round the four views and one further, so the wrap from 3 to 0 and the
    // step after it are both covered.
    for (int press = 0; press < 5; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        views->Next();
        frames(3);
        EXPECT_EQ(views->current, (press + 1) % CameraViews::kViewCount);
        EXPECT_EQ(running_view(), order[press]);
        EXPECT_EQ(game::camera_view_type(views->current), std::string(order[press]));
    }
    // View 0 is logged twice: once at the start and once when the fourth press comes back to it.
    EXPECT_EQ(log_count("CAMERA: view 0 (CameraRotator)"), 2u);
}

TEST_F(CameraViewsTest, AViewWithoutItsComponentLeavesTheCameraStillAndSaysSo) {
    build(false);
    // The rotator is given time to find the bus and move, so the stillness checked later comes
    // from the switch.
    frames(30);
    views->Next();
    EXPECT_EQ(running_view(), "");
    EXPECT_EQ(log_count("no SmoothFollowCustoms for view 1"), 1u);
    const Vec3 before = cam->position();
    frames(30);
    EXPECT_VEC3_NEAR(cam->position(), before, 1e-5f);
    // The index advances even where the component is lacking: this press lands on view 2, also
    // absent, and the next on view 3.
    views->Next();
    views->Next();
    EXPECT_EQ(running_view(), "DriverSeatView");
}

TEST_F(CameraViewsTest, TheDriverSeatRidesWithTheBusAndShowsTheDashboardOnlyThen) {
    build();
    // Read before the switch, since the seat view changes it to 0.05 and must put this value back
    // on leaving.
    const float normal_near = cam->get<engine::Camera>()->near_clip;
    for (int i = 0; i < 3; ++i) views->Next();
    frames(1);
    ASSERT_EQ(running_view(), "DriverSeatView");
    EXPECT_TRUE(dashboard->active());
    EXPECT_FLOAT_EQ(cam->get<engine::Camera>()->near_clip, 0.05f);
    // Facing +x, the seat's 5.7 ahead and 0.6 to the left lie along +x and +z.
    EXPECT_VEC3_NEAR(cam->position(), Vec3(15.7f, 2.2f, 20.6f), 1e-3f);
    // Covers the seat's own downward tilt of 8 degrees as well as the bus's yaw.
    EXPECT_VEC3_NEAR(cam->euler(), seat->euler(), 1e-2f);

    // No lag: the frame the bus turns and moves, the camera is on the seat.
    bus_obj->set_position({-40.0f, 1.0f, 5.0f});
    bus_obj->set_rotation(engine::rotation_from_yaw(200.0f));
    frames(1);
    EXPECT_VEC3_NEAR(cam->position(), seat->position(), 1e-4f);
    EXPECT_YAW_NEAR(cam->euler().y, 200.0f, 1e-2f);

    // The fourth press wraps to view 0. The dashboard and the near clip are checked without a
    // frame in between, so leaving the view must restore them at once.
    views->Next();
    EXPECT_FALSE(dashboard->active());
    EXPECT_FLOAT_EQ(cam->get<engine::Camera>()->near_clip, normal_near);
}

TEST_F(CameraViewsTest, HidingTheDrivingCameraPutsTheDashboardAwayUntilItShowsAgain) {
    build();
    for (int i = 0; i < 3; ++i) views->Next();
    frames(1);
    // The view stays enabled while its object is hidden, so the dashboard has to follow the
    // object's active state too, both ways and without waiting for a frame.
    cam->set_active(false);
    EXPECT_FALSE(dashboard->active());
    cam->set_active(true);
    EXPECT_TRUE(dashboard->active());
}

TEST_F(CameraViewsTest, ABusWithoutASeatKeepsTheCameraWhereItWasWithOneWarning) {
    build();
    // The seat is looked up by name, so renaming it before the view is first enabled is enough to
    // make it missing.
    seat->set_name("Elsewhere");
    for (int i = 0; i < 3; ++i) views->Next();
    // No frame has run since the presses, so the views passed on the way have not moved the
    // camera.
    const Vec3 before = cam->position();
    frames(60);
    EXPECT_VEC3_NEAR(cam->position(), before, 1e-5f);
    // Sixty frames without a seat must give one warning, not one per frame.
    EXPECT_EQ(log_count("has no child \"DriverSeat\""), 1u);
}

}  // namespace
}  // namespace camtest
