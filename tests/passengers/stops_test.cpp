// A level laid out with stop components: the pick-up point and its walkers,
// the bus entry point and the stage switch, the drop point with its
// alighting passengers, and the whole level played through to the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/view/Camera.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/BusEntryPoint.h"
#include "game/passengers/CubeDropPassenger.h"
#include "game/passengers/DropPassenger.h"
#include "game/passengers/DropPassengerGenerator.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/LevelDropPassenger.h"
#include "game/passengers/PassengerDestination.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/PickUpPoint.h"
#include "game/passengers/SingleLevelFunctionality.h"
#include "game/passengers/pickPassengerGenerator.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "tests/passengers/PassengerFixture.h"

namespace {

// Lays out a level from separate stop components and keeps pointers to their parts. The tests hand
// contacts to a component directly, then run seconds or frames to let its delays pass. Control
// goes from pick_point to entry, on to drop_point with its generator, and ends at the finish
// script.
class StopsTest : public pickdroptest::PickDropTest {
protected:
    void SetUp() override {
        PickDropTest::SetUp();
        // build runs only when play creates the scene, so the member pointers below are null until
        // a test has called play.
        extra = [this](engine::Scene& scene, pickdroptest::LevelScene& level) { build(scene, level); };
    }

    engine::Object* make(engine::Scene& scene, const std::string& name, bool active = true,
                         engine::Object* parent = nullptr) {
        engine::Object* o = scene.create_object(name, parent);
        o->set_active(active);
        return o;
    }

    void build(engine::Scene& scene, pickdroptest::LevelScene& level) {
        // The other members are overwritten by each build, but these two lists grow, so they are
        // emptied first; objects of an earlier scene would otherwise stay in front.
        waiting.clear();
        groups.clear();
        engine::Object* bus = level.bus(0);
        collider = make(scene, "Body", true, bus);
        // The stops recognise the bus by this tagged part, so tests pass collider, not the bus
        // object, when the bus arrives.
        collider->set_tag(game::tags::player);
        door = make(scene, "Door", true, bus);
        door->set_tag(game::tags::bus_enter_point);
        door->set_local_position({0.0f, 0.0f, 2.0f});
        entry = door->add<game::BusEntryPoint>();
        main_camera = make(scene, "MainCamera");
        hud = make(scene, "Hud");
        pick_drop_camera = make(scene, "PickDropCamera");
        pick_drop_camera->set_tag(game::tags::pick_drop_camera);
        camera = pick_drop_camera->add<engine::Camera>();
        // The camera component is switched off while its object stays active. The pick-drop view
        // is therefore read from camera->enabled(), not from the object's active flag.
        camera->set_enabled(false);

        // The stops are built switched off so that the level flow has to turn on the first one at
        // the start.
        pick = make(scene, "PickStop", false);
        pick->set_tag(game::tags::pickup_point);
        pick_marker = pick->add<engine::MinimapMarker>();
        pick_point = pick->add<game::PickUpPoint>();
        // The marks hang under the stop, which gives them the path PickStop/PickParking used later
        // to check that they are gone.
        parking_marks = make(scene, "PickParking", true, pick);
        pick_progress = make(scene, "PickProgress", false);
        pick_nav = make(scene, "PickNav");
        drop_nav = make(scene, "DropNav", false);

        drop = make(scene, "DropStop", false);
        drop->set_tag(game::tags::drop_point);
        drop_marker = drop->add<engine::MinimapMarker>();
        drop_point = drop->add<game::DropPoint>();
        drop_marks = make(scene, "DropParking", true, drop);
        drop_progress = make(scene, "DropProgress", false);
        finish_nav = make(scene, "FinishNav", false);

        finish = make(scene, "Finish", false);
        finish_progress = make(scene, "FinishProgress", false);
        auto* finish_script = finish->add<game::FinishPointPickDropScript>();
        finish_script->parkingProgress = finish_progress->ref();
        finish_script->counterDisplayManager = level.countdown_object->ref();
        finish_script->NextBtnForLevelCompletePanel = level.next_btn->ref();

        pick_point->vdxCanvas = level.vdx->ref();
        pick_point->dropPoint = drop->ref();
        pick_point->ParkingPoints = parking_marks->ref();
        pick_point->ParkingProgress = pick_progress->ref();
        pick_point->mainCamera = main_camera->ref();
        pick_point->timer = level.timer->ref();
        pick_point->pickUpPointNavigation = pick_nav->ref();
        pick_point->dropPointNavigation = drop_nav->ref();
        for (int i = 0; i < 2; ++i) {
            engine::Object* person = make(scene, "Waiting" + std::to_string(i));
            person->set_tag(game::tags::passenger);
            person->set_position({4.0f + static_cast<float>(i), 0.0f, 0.0f});
            person->add<engine::Animator>();
            auto* walker = person->add<game::PickUpPassenger>();
            // A speed of 10 is scaled by 0.1, which makes one unit a second and keeps the
            // distances in the walking tests easy to work out.
            walker->movementSpeed = 10.0f;
            walker->man = person->ref();
            // The walkers stand still until the stop hands over, and an enabled walker is the sign
            // that it did.
            walker->set_enabled(false);
            pick_point->PickupPassengers.push_back(person->ref());
            waiting.push_back(person);
        }

        drop_point->Canvas = hud->ref();
        // Bus and pickDropCamera are left out on purpose from this list of references: the drop
        // point finds them itself, and a test checks that it does.
        drop_point->finishPoint = finish->ref();
        drop_point->ParkingPoints = drop_marks->ref();
        drop_point->MainCamera = main_camera->ref();
        drop_point->parkingProgress = drop_progress->ref();
        drop_point->dropPointNavigation = make(scene, "DropPointNav", false)->ref();
        drop_point->finishPointNavigation = finish_nav->ref();
        drop_point->timerCounter = level.countdown_object->ref();

        engine::Object* flow_object = make(scene, "LevelFlow");
        flow = flow_object->add<game::SingleLevelFunctionality>();
        flow->pickUpPoint = pick->ref();
        flow->dropPoint = drop->ref();
        flow->finishPoint = finish->ref();

        destination = make(scene, "Destination");
        destination->set_tag(game::tags::passenger_destination);
        destination->set_position({-6.0f, 0.0f, 0.0f});
        destination->add<game::PassengerDestination>();

        generator = make(scene, "DropGenerator")->add<game::DropPassengerGenerator>();
        // The generator must stay off until the drop point enables it, or passengers would appear
        // before the bus has arrived.
        generator->set_enabled(false);
        for (int i = 0; i < pickdroptest::kLevels; ++i) {
            engine::Object* group = make(scene, "Group" + std::to_string(i + 1), false);
            // Each group has its own place, so a spawn position tells which group it came from:
            // level 5 uses index 4, at z = 14.
            group->set_position({0.0f, 0.0f, 10.0f + static_cast<float>(i)});
            group->set_yaw(45.0f);
            auto* spawner = group->add<game::LevelDropPassenger>();
            spawner->passenger1 = alighting_template();
            spawner->passenger2 = alighting_template();
            generator->lvlDropPassengers.push_back(group->ref());
            groups.push_back(group);
        }
    }

    engine::TemplateRef alighting_template() {
        auto t = std::make_shared<engine::Template>();
        t->name = "Alighting";
        // The builder runs for every spawned copy. man has to be set in here because it must point
        // at the new object and not at one shared by the copies.
        t->build = [](engine::Scene& scene, engine::Object* parent, std::string&) {
            engine::Object* o = scene.create_object("Alighting", parent);
            o->set_tag(game::tags::passenger);
            auto* walk = o->add<game::CubeDropPassenger>();
            walk->movementSpeed = 10.0f;
            walk->man = o->ref();
            return o;
        };
        return t;
    }

    std::vector<engine::Object*> alighting() const {
        std::vector<engine::Object*> out;
        for (engine::Object* p : runtime->find_all_with_tag(game::tags::passenger))
            if (p->name() == "Alighting") out.push_back(p);
        return out;
    }
    bool kinematic() const { return s.body(0)->kinematic; }
    // Driving needs four things at once: a bus that physics moves, the main camera, the controls,
    // and the pick-drop camera off. One missing piece makes the answer false.
    bool can_drive() const { return !kinematic() && main_camera->active() && s.vdx->active() && !camera->enabled(); }

    engine::Object *collider = nullptr, *door = nullptr, *main_camera = nullptr, *hud = nullptr,
                   *pick_drop_camera = nullptr;
    engine::Object *pick = nullptr, *parking_marks = nullptr, *pick_progress = nullptr, *pick_nav = nullptr,
                   *drop_nav = nullptr;
    engine::Object *drop = nullptr, *drop_marks = nullptr, *drop_progress = nullptr, *finish_nav = nullptr;
    engine::Object *finish = nullptr, *finish_progress = nullptr, *destination = nullptr;
    engine::Camera* camera = nullptr;
    engine::MinimapMarker *pick_marker = nullptr, *drop_marker = nullptr;
    game::PickUpPoint* pick_point = nullptr;
    game::DropPoint* drop_point = nullptr;
    game::BusEntryPoint* entry = nullptr;
    game::SingleLevelFunctionality* flow = nullptr;
    game::DropPassengerGenerator* generator = nullptr;
    std::vector<engine::Object*> waiting, groups;
};

TEST_F(StopsTest, TheLevelStartsAtItsPickUpStop) {
    play(2);
    EXPECT_TRUE(pick->active());
    EXPECT_FALSE(drop->active());
    EXPECT_FALSE(finish->active());
}

// The contact comes from a passenger, not the bus. It brings up the timer but must not start the
// hand-over.
TEST_F(StopsTest, AtThePickUpStopOtherCollidersOnlyShowTheTimer) {
    play(2);
    // Switched off first, so that finding it active below is the work of the contact.
    s.timer->set_active(false);
    engine::Log::clear();
    pick_point->on_trigger_enter(*waiting[0]);
    EXPECT_TRUE(s.timer->active());
    EXPECT_EQ(log_count("In On Trigger Enter"), 1u);
    // Six seconds is longer than the five-second wait of a real arrival, so a hand-over started by
    // mistake would have happened by now.
    seconds(6.0);
    EXPECT_FALSE(pick_progress->active());
    EXPECT_FALSE(drop->active());
    EXPECT_TRUE(main_camera->active());
    EXPECT_FALSE(waiting[0]->get<game::PickUpPassenger>()->enabled());
}

TEST_F(StopsTest, ThePickUpStopHandsOverFiveSecondsAfterTheBusArrives) {
    play(2);
    pick_point->on_trigger_enter(*collider);
    EXPECT_TRUE(pick_progress->active());
    EXPECT_TRUE(s.timer->active());
    EXPECT_TRUE(drop->active()) << "the drop-off stop is on at once";
    EXPECT_FALSE(pick_nav->active());

    seconds(4.9);
    EXPECT_TRUE(main_camera->active());
    EXPECT_FALSE(waiting[0]->get<game::PickUpPassenger>()->enabled());
    seconds(0.2);
    EXPECT_FALSE(pick_progress->active());
    EXPECT_FALSE(main_camera->active());
    EXPECT_FALSE(s.vdx->active());
    EXPECT_TRUE(drop_nav->active());
    EXPECT_EQ(runtime->find_object("PickStop/PickParking"), nullptr) << "removed for good";
    EXPECT_EQ(runtime->find_object("PickNav"), nullptr);
    EXPECT_TRUE(pick_point->handed_over());
    for (engine::Object* person : waiting) EXPECT_TRUE(person->get<game::PickUpPassenger>()->enabled());
}

TEST_F(StopsTest, BoardingPassengersWalkStraightToTheDoorWithTheWalkingAnimation) {
    play(2);
    // One passenger gets speed 0 to show that the animation does not depend on actual movement.
    waiting[1]->get<game::PickUpPassenger>()->movementSpeed = 0.0f;
    // Called directly to start the walkers without the stop's five-second wait.
    pick_point->BasicPickUpFunctionality();
    frames(1);
    const engine::Vec3 target = door->position();
    const engine::Vec3 from = waiting[0]->position();
    seconds(1.0);
    // 10 × 0.1 = one unit a second, straight at the door.
    EXPECT_NEAR(glm::distance(from, waiting[0]->position()), 1.0f, 0.02f);
    EXPECT_NEAR(glm::distance(waiting[0]->position(), target), glm::distance(from, target) - 1.0f, 0.02f);
    // These walkers keep their heading, unlike the alighting ones, which turn towards their
    // destination.
    EXPECT_NEAR(waiting[0]->yaw(), 0.0f, 1e-3f) << "not turned";
    EXPECT_EQ(waiting[0]->get<engine::Animator>()->state, "walking");
    EXPECT_EQ(waiting[1]->position(), engine::Vec3(5.0f, 0.0f, 0.0f)) << "speed 0 stays put";
    EXPECT_EQ(waiting[1]->get<engine::Animator>()->state, "walking");
    seconds(30.0);
    // Exact equality after 30 s means that the last step ends on the door; a walker that overshot
    // would swing around it.
    EXPECT_EQ(waiting[0]->position(), target) << "never past the door";
}

TEST_F(StopsTest, TheSecondPassengerAtTheDoorMovesTheLevelToTheDropOffStop) {
    play(2);
    pick_point->on_trigger_enter(*collider);
    seconds(5.1);
    engine::Object* by = runtime->scene()->create_object("Bystander");
    // The bystander has no passenger tag, so the door must not count it.
    entry->on_trigger_enter(*by);
    EXPECT_EQ(entry->count, 0);

    entry->on_trigger_enter(*waiting[0]);
    frames(1);
    EXPECT_EQ(entry->count, 1);
    EXPECT_EQ(runtime->find_object("Waiting0"), nullptr);
    EXPECT_TRUE(pick->active()) << "one passenger changes nothing else";
    EXPECT_TRUE(pick_marker->isActive);

    // The checks follow without a frame in between, so the whole switch to the drop-off stage has
    // to happen inside this call.
    entry->on_trigger_enter(*waiting[1]);
    EXPECT_EQ(entry->count, 2);
    EXPECT_FALSE(pick->active());
    EXPECT_FALSE(pick_marker->isActive);
    EXPECT_FALSE(pick_marker->enabled());
    EXPECT_TRUE(drop->active());
    EXPECT_TRUE(main_camera->active()) << "the driving view is back";
    EXPECT_TRUE(s.vdx->active()) << "and the controls";

    engine::Object* third = runtime->scene()->create_object("Third");
    third->set_tag(game::tags::passenger);
    // A third passenger is still counted and removed but must not switch the stage again. With the
    // pick-up stop now off, another switch would turn the drop-off stop off and the finish on.
    entry->on_trigger_enter(*third);
    frames(1);
    EXPECT_EQ(entry->count, 3);
    EXPECT_EQ(runtime->find_object("Third"), nullptr);
    EXPECT_TRUE(drop->active());
    EXPECT_FALSE(finish->active());
}

TEST_F(StopsTest, WithoutAnActivePickUpStopTheSwitchGoesToTheFinish) {
    play(2);
    // The switch looks at which stop is active. With the pick-up stop off and the drop-off stop
    // on, the next stage is the finish.
    pick->set_active(false);
    drop->set_active(true);
    engine::Object* far_away = runtime->scene()->create_object("FarAway");
    far_away->set_tag(game::tags::passenger);
    controller().PassengerReached();
    EXPECT_FALSE(drop->active());
    EXPECT_FALSE(drop_marker->isActive);
    EXPECT_FALSE(drop_marker->enabled());
    EXPECT_TRUE(finish->active());
    // Two waiting passengers and FarAway make three. They are gathered by tag, however far from
    // the bus they stand.
    EXPECT_EQ(controller().passengers.size(), 3u);
    for (const engine::ObjectRef& p : controller().passengers) {
        ASSERT_TRUE(p);
        // active_self asks for the object's own flag, so a passenger hidden merely through its
        // parent would not pass.
        EXPECT_FALSE(p->active_self()) << p->name() << " is hidden, not removed";
    }
}

TEST_F(StopsTest, TheDropPointHoldsTheBusThenShowsThePassengersLeavingThenLetsTheBusGo) {
    play(5);
    drop->set_active(true);
    // The frame lets the newly active drop point start and look up the bus and the pick-drop
    // camera, which build did not give it.
    frames(1);
    ASSERT_EQ(drop_point->Bus.get(), s.bus(0));
    ASSERT_EQ(drop_point->pickDropCamera.get(), pick_drop_camera);

    drop_point->on_trigger_enter(*waiting[0]);
    EXPECT_FALSE(kinematic()) << "only the bus counts";

    // The bus is held and the finish point switched on at once; the change of view and the
    // passengers follow five seconds later.
    drop_point->on_trigger_enter(*collider);
    EXPECT_TRUE(kinematic());
    EXPECT_TRUE(drop_progress->active());
    EXPECT_TRUE(finish->active()) << "the finish point is on from the arrival";
    EXPECT_TRUE(s.countdown_object->active());

    seconds(4.9);
    EXPECT_TRUE(main_camera->active());
    EXPECT_FALSE(generator->enabled());

    // Frame by frame from here: the hand-over, then each passenger as it appears.
    bool handed_over = false;
    // Negative times mean "not seen yet", which lets the loop record each passenger once and stop
    // at the second.
    double first_at = -1.0, second_at = -1.0;
    engine::Vec3 first_pos{0.0f}, second_pos{0.0f};
    // The limit of 300 frames, five seconds at 60 a second, ends the loop even if the second
    // passenger does not come.
    for (int f = 0; f < 5 * 60 && second_at < 0.0; ++f) {
        frames(1);
        // The camera coming on marks the hand-over. The flag limits these checks to the first
        // frame in which it is on, when the bus must still be held.
        if (!handed_over && camera->enabled()) {
            handed_over = true;
            EXPECT_FALSE(drop_progress->active());
            EXPECT_TRUE(finish_nav->active());
            EXPECT_FALSE(hud->active());
            EXPECT_FALSE(main_camera->active());
            EXPECT_FALSE(drop_marks->active());
            EXPECT_TRUE(generator->enabled());
            EXPECT_TRUE(kinematic());
        }
        const auto out = alighting();
        if (first_at < 0.0 && !out.empty()) {
            first_at = runtime->time();
            first_pos = out[0]->position();
        }
        // Runs in the same round as the check above, so two passengers appearing together would
        // get equal times and fail the two-second gap below.
        if (second_at < 0.0 && out.size() >= 2) {
            second_at = runtime->time();
            second_pos = out[1]->position();
        }
    }
    EXPECT_TRUE(handed_over);
    EXPECT_EQ(generator->levelSelected, 5);
    for (int i = 0; i < pickdroptest::kLevels; ++i)
        EXPECT_EQ(groups[static_cast<std::size_t>(i)]->active(), i == 4) << i;
    // Without a second passenger the time is still -1 and the positions were not recorded, so the
    // comparisons below would be meaningless.
    ASSERT_GT(second_at, 0.0);
    // Times are read once a frame, so the gap of two seconds is allowed to be off by one and a
    // half frames.
    EXPECT_NEAR(second_at - first_at, 2.0, 1.5 / 60.0);
    // Seen one frame after the spawn, so at most one frame's walk away.
    EXPECT_LT(glm::distance(first_pos, groups[4]->position()), 0.02f);
    EXPECT_LT(glm::distance(second_pos, groups[4]->position()), 0.02f);
    EXPECT_EQ(alighting().size(), 2u);

    // The bus is let go about one second after the second passenger: roughly 5 s of holding, 2 s
    // between the passengers and 1 s at the end make 8 s in all.
    seconds(1.1);
    EXPECT_TRUE(can_drive()) << "the player drives on to the finish point";
    EXPECT_TRUE(hud->active());
}

TEST_F(StopsTest, AlightingPassengersWalkToTheDestinationAndVanishThere) {
    play(1);
    // The start is ten units from the destination at (-6, 0, 0), which is a walk of ten seconds at
    // one unit a second.
    engine::Object* p = runtime->spawn(*alighting_template(), {4.0f, 0.0f, 0.0f}, engine::identity_rotation());
    frames(1);
    seconds(1.0);
    // Walking from x = 4 towards smaller x, the passenger is near 3 after a second, less the one
    // frame run before it.
    EXPECT_NEAR(p->position().x, 3.0f - 1.0f / 60.0f, 0.05f);
    // A yaw of 270 degrees faces along negative x, where the destination lies.
    EXPECT_NEAR(p->yaw(), 270.0f, 1e-2f) << "facing the destination";
    seconds(20.0);
    EXPECT_EQ(p->position(), destination->position()) << "stays at the destination until removed";

    auto* sink = destination->get<game::PassengerDestination>();
    // The stone has no passenger tag, so the same contact that removes the passenger must leave it
    // in the scene.
    engine::Object* stone = runtime->scene()->create_object("Stone");
    sink->on_trigger_enter(*stone);
    sink->on_trigger_enter(*p);
    frames(1);
    EXPECT_TRUE(alighting().empty());
    EXPECT_NE(runtime->find_object("Stone"), nullptr);
}

TEST_F(StopsTest, TheDropGeneratorShowsOnlyItsLevelsGroup) {
    play(1);
    engine::Log::clear();
    // The order matters. The two valid ends, 1 and 20, come first and must log nothing; then 0 and
    // 21, which have no group, must leave a single report between them.
    for (int level : {1, 20, 0, 21}) {
        generator->levelSelected = level;
        generator->LevelPassengerGenerator();
        // For level 0 and level 21 no index matches, so the group shown for level 20 must be
        // switched off as well.
        for (int i = 0; i < pickdroptest::kLevels; ++i)
            EXPECT_EQ(groups[static_cast<std::size_t>(i)]->active(), i == level - 1) << level << " " << i;
        // A level without a group is a fault of the list, reported the first time only.
        EXPECT_EQ(log_count("PICKDROP: DropPassengerGenerator 'DropGenerator'.lvlDropPassengers: has no group"),
                  level >= 1 && level <= 20 ? 0u : 1u);
    }
    // The one report names level 0, the first bad value, which shows that level 21 did not add
    // another.
    EXPECT_EQ(log_count("lvlDropPassengers: has no group of passengers for level 0"), 1u);
}

TEST_F(StopsTest, DropPassengerPlaysTheWalkingAnimation) {
    play(1);
    engine::Object* p = runtime->scene()->create_object("Marker");
    auto* animator = p->add<engine::Animator>();
    // The method is called by itself. It reaches the Animator that sits on the same object as the
    // component.
    p->add<game::DropPassenger>()->People_animation();
    EXPECT_EQ(animator->state, "walking");
}

TEST_F(StopsTest, ThePassengerSpawnerPlacesACrossedPairAndNeverRemovesOne) {
    auto copies = std::make_shared<int>(0);
    game::pickPassengerGenerator* spawner = nullptr;
    engine::Object *spot1 = nullptr, *spot2 = nullptr;
    // base is a copy of the hook that builds the level, taken before extra is replaced. The other
    // names are captured by reference, which works because play runs the hook while this
    // function's variables still exist.
    extra = [&, base = extra](engine::Scene& scene, pickdroptest::LevelScene& level) {
        base(scene, level);
        spot1 = scene.create_object("Spot1");
        spot1->set_position({1.0f, 0.0f, 2.0f});
        // The spot is turned by 70 degrees so that a copy taking over its rotation would be
        // noticed; the copy must have yaw 0.
        spot1->set_yaw(70.0f);
        spot2 = scene.create_object("Spot2");
        spot2->set_position({-3.0f, 0.0f, 8.0f});
        spawner = scene.create_object("Spawner")->add<game::pickPassengerGenerator>();
        spawner->p1 = spot1->ref();
        spawner->p2 = spot2->ref();
        spawner->passengers.push_back(passengertest::tagged_template("A", game::tags::passenger, copies));
        spawner->passengers.push_back(passengertest::tagged_template("B", game::tags::passenger, copies));
    };
    play(1);
    spawner->GeneratePassenger();
    engine::Object* a = runtime->find_object("Spot2/A");
    engine::Object* b = runtime->find_object("Spot1/B");
    ASSERT_NE(a, nullptr) << "the copy placed at p1 hangs under p2";
    ASSERT_NE(b, nullptr);
    // Place and parent are crossed: A stands where Spot1 is but is a child of Spot2, and B the
    // other way round. World positions are compared, so the parent's own offset must not show.
    EXPECT_NEAR(glm::distance(a->position(), spot1->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->position(), spot2->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(a->yaw(), 0.0f, 1e-3f) << "unrotated";
    // A second pair joins the first: two calls with two copies each make 4, and the four children
    // still there show that the earlier pair was kept.
    spawner->GeneratePassenger();
    frames(1);
    EXPECT_EQ(*copies, 4);
    EXPECT_EQ(spot1->child_count() + spot2->child_count(), 4u);
}

// The whole level, with the walkers walking and the door volume reporting
// each passenger that reaches it.
TEST_F(StopsTest, ALevelLaidOutWithStopsCanBeDrivenToTheEnd) {
    store->set_int(game::keys::rewarded_coins, 0);
    play(3);
    ASSERT_TRUE(can_drive());

    pick_point->on_trigger_enter(*collider);
    seconds(5.1);
    ASSERT_FALSE(main_camera->active());
    // The limit of 3600 frames, one minute at 60 a second, keeps a walker that does not arrive
    // from hanging the test; the check after the loop then fails.
    for (int frame = 0; frame < 60 * 60 && entry->count < 2; ++frame) {
        // The frame comes before the search, so a passenger reported in the last round is already
        // gone and is not reported twice.
        frames(1);
        for (engine::Object* p : runtime->find_all_with_tag(game::tags::passenger))
            if (glm::distance(p->position(), door->position()) < 0.05f) entry->on_trigger_enter(*p);
    }
    ASSERT_EQ(entry->count, 2);
    frames(1);
    EXPECT_TRUE(drop->active());
    EXPECT_TRUE(can_drive()) << "drive to the drop-off stop";

    drop_point->on_trigger_enter(*collider);
    EXPECT_FALSE(can_drive());
    // Covers the drop-off as a whole: 5 s of holding, 2 s between the two passengers and 1 s until
    // the release, with 0.1 s to spare.
    seconds(8.1);
    EXPECT_TRUE(can_drive()) << "drive to the finish point";
    ASSERT_TRUE(finish->active());

    finish->get<game::FinishPointPickDropScript>()->on_trigger_enter(*collider);
    // The finish script takes about three seconds more before the level counts as complete and the
    // reward is stored.
    seconds(3.1);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(s.complete_panel->active());
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1000);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(4)), 1);
}

}  // namespace

namespace {

// The bus with a door whose step stands outside its doorway.
class StopsWithDoorTest : public StopsTest {
protected:
    void SetUp() override {
        StopsTest::SetUp();
        extra = [this](engine::Scene& scene, pickdroptest::LevelScene& level) {
            // build has to run first, because the door is added to its bus and entry is null until
            // then.
            build(scene, level);
            engine::Object* bus = level.bus(0);
            bus_door = bus->add<game::BusDoor>();
            bus_door->leaf = make(scene, "Leaf", true, bus)->ref();
            step = make(scene, "Step", true, bus);
            // The step lies three units to the side of the entry point, so the two places cannot
            // be mistaken for each other.
            step->set_local_position({3.0f, 0.0f, 2.0f});
            bus_door->step = step->ref();
            // Switched off here so that the test can see the hand-over enable it.
            entry->set_enabled(false);
        };
    }
    game::BusDoor* bus_door = nullptr;
    engine::Object* step = nullptr;
};

// A bus with a door joins in the hand-over: after five seconds the door opens and the entry point
// starts counting, and the last passenger aboard shuts it.
TEST_F(StopsWithDoorTest, ThePickUpStopOpensTheDoorAndCountsAtTheBusUntilAllAreAboard) {
    play(2);
    pick_point->on_trigger_enter(*collider);
    seconds(4.9);
    EXPECT_FALSE(bus_door->is_open);
    EXPECT_FALSE(entry->enabled()) << "the bus counts nobody before the hand-over";
    seconds(0.2);
    EXPECT_TRUE(bus_door->is_open);
    EXPECT_TRUE(entry->enabled());
    for (engine::Object* person : waiting) entry->on_trigger_enter(*person);
    frames(2);
    EXPECT_FALSE(bus_door->is_open) << "shut once both are aboard";
}

TEST_F(StopsWithDoorTest, AtTheDropStopPassengersStepOffByTheOpenDoorWhichShutsAsTheBusLeaves) {
    play(5);
    // The bus is moved and turned so that its step is far from the group of level 5 at z = 14. A
    // passenger spawned at the group, as happens without a door, would fail the distance check.
    s.bus(0)->set_position({20.0f, 0.0f, -4.0f});
    s.bus(0)->set_yaw(90.0f);
    drop->set_active(true);
    frames(1);
    drop_point->on_trigger_enter(*collider);
    seconds(4.9);
    EXPECT_FALSE(bus_door->is_open);
    // At 5.1 s in total the hand-over has just happened, so exactly one passenger is out; the
    // second follows two seconds after it.
    seconds(0.2);
    EXPECT_TRUE(bus_door->is_open);
    const auto out = alighting();
    ASSERT_EQ(out.size(), 1u);
    // It has walked for at most 0.2 s (one unit a second) since it stepped off.
    EXPECT_LT(glm::distance(out[0]->position(), step->position()), 0.21f) << "by the door, wherever the bus stands";
    // Brings the total to 8.1 s, past the release, when the door must be shut and the bus free
    // again.
    seconds(3.0);
    EXPECT_TRUE(can_drive());
    EXPECT_FALSE(bus_door->is_open);
}

}  // namespace
