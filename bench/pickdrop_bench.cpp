// Cost of one headless frame of a pick-and-drop level: with the bus standing
// at the start, with the QA autopilot driving it, and with no autopilot but
// the autopilot's own inputs played back on the controls, frame by frame.
// The last is the same drive (same physics, same stops) without the
// autopilot's work, so it is the fair reference for what the autopilot costs.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/App.h"
#include "app/ContentDir.h"
#include "app/Session.h"
#include "engine/content/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/VehicleRaycaster.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "game/state/Tags.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 5;
// Past the first frames' start work, with the bus under way.
constexpr int kWarmUpFrames = 120;
// Level 5 takes the autopilot well over a minute; 40 s of measured frames
// stay inside the level, so every run times the level being played.
constexpr int kMeasuredFrames = 2400;

// What the controls hold after each frame (nothing: the player's controls).
using Drive = std::vector<std::optional<engine::DriverInput>>;

enum Mode { kStanding = 0, kAutopilot = 1, kPlayedBack = 2 };

// A session with the game's build list and level 5 chosen, nothing loaded yet.
std::unique_ptr<app::Session> level_session() {
    auto session = std::make_unique<app::Session>(engine::Store::in_memory());
    const std::string content = app::find_content_dir(nullptr);
    std::vector<engine::SceneEntry> entries;
    std::string error;
    if (!engine::load_build_list(content, entries, error)) return nullptr;
    session->runtime().set_build_list(std::move(entries), engine::scene_file_source(content));
    session->store().set_int("level" + std::to_string(kLevel) + "Unlock", 1);
    session->store().set_int(game::keys::level_no, kLevel);
    return session;
}

class Level {
public:
    explicit Level(bool autopilot) : session_(level_session()) {
        if (!session_) return;
        std::string error;
        // Read by the autopilot's start work, in the first frame.
        game::Autopilot::set_engaged_by_default(session_->runtime(), autopilot);
        ok_ = session_->load_now(game::scenes::pick_and_drop, error);
        if (ok_) frame();
        controls_ = runtime().find_component<engine::VehicleControls>(true);
        ok_ = ok_ && controls_;
    }

    bool ok() const { return ok_; }
    engine::Runtime& runtime() { return session_->runtime(); }
    void frame() { runtime().run_frame(kFrame); }

    std::optional<engine::DriverInput> held() const {
        if (!controls_->holding()) return std::nullopt;
        return controls_->driver_input();
    }
    void hold(const std::optional<engine::DriverInput>& input) {
        if (input)
            controls_->hold(*input);
        else
            controls_->release_hold();
    }
    engine::Vec3 bus_position() const {
        const engine::Object* bus = session_->runtime().find_with_tag(game::tags::player);
        return bus ? bus->position() : engine::Vec3(0.0f);
    }

private:
    std::unique_ptr<app::Session> session_;
    engine::VehicleControls* controls_ = nullptr;
    bool ok_ = false;
};

// The autopilot's inputs over the warm-up and the measured frames, and where its bus ended.
Drive record_drive(engine::Vec3& bus_at_end) {
    Level level(true);
    Drive drive;
    if (!level.ok()) return drive;
    drive.push_back(level.held());
    for (int i = 1; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        level.frame();
        drive.push_back(level.held());
    }
    bus_at_end = level.bus_position();
    return drive;
}

// Adds up the time Bullet spends inside its internal steps.
struct BulletClock {
    std::chrono::steady_clock::time_point began;
    double seconds = 0.0;

    static void pre(btDynamicsWorld* world, btScalar) {
        static_cast<BulletClock*>(world->getWorldUserInfo())->began = std::chrono::steady_clock::now();
    }
    static void post(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<BulletClock*>(world->getWorldUserInfo());
        self->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - self->began).count();
    }
    void attach(btDiscreteDynamicsWorld& world) {
        world.setInternalTickCallback(&BulletClock::pre, this, true);
        world.setInternalTickCallback(&BulletClock::post, this, false);
    }
    void detach(btDiscreteDynamicsWorld& world) {
        world.setInternalTickCallback(nullptr, nullptr, true);
        world.setInternalTickCallback(nullptr, nullptr, false);
    }
};

// ---- The bare physics of the same bodies ----------------------------------
//
// A second Bullet world built from the scene's own: every collision object
// copied with its shape, pose, flags, pair groups, mass and surface, the
// bus's raycast vehicle with the same wheels, and nothing of the engine
// around them. The scene's frames are recorded once (what every object that
// is not simulated by Bullet itself was moved to before each step, and what
// the vehicle's wheels were asked for), then played back on the copy, step
// by step: moving those objects, the vehicle's update and Bullet's step are
// all that a program needs to simulate these bodies, so that is the bare
// step the frame is compared with.

// Bullet's world with one change a program that knows its bodies makes: a
// static object only moves when the program says so (it then updates its
// box itself), so the step's box pass leaves static objects out, whether
// they sleep or not (a static trigger stays awake to meet sleeping bodies).
class BareDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isActive() && !o->isStaticObject()) updateSingleAabb(o);
        }
    }
};

// One step's worth of input for the copy.
struct RecordedStep {
    std::vector<std::pair<int, btTransform>> moved;  // index into the copy, new pose
    std::vector<int> removed;                        // copies whose originals left the scene
    std::vector<std::array<btScalar, 3>> wheels;     // engine force, brake, steering
};

// Bullet's pair groups, and a body never meets the triggers it carries
// (objects of one owner share a number; 0 is nobody's).
struct OwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
        const int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
        return a == 0 || a != b;
    }
};

class BareWorld {
public:
    // Copies `scene` (its objects as they stand now) and the vehicle on `chassis`.
    BareWorld(btDiscreteDynamicsWorld& scene, const btRaycastVehicle* vehicle) {
        broadphase_.m_prediction = engine::PhysicsSettings{}.dbvt_prediction;
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(scene.getGravity());
        world_.setForceUpdateAllAabbs(false);
        const btCollisionObjectArray& objects = scene.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) copy(objects[i]);
        // Owners first: the broadphase asks the filter about a pair only
        // when it first finds it, which may be as an object joins.
        share_owners(scene);
        for (std::size_t i = 0; i < copies_.size(); ++i) enter(i);
        if (vehicle) copy_vehicle(*vehicle);
    }
    ~BareWorld() {
        if (vehicle_) world_.removeAction(vehicle_.get());
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    std::size_t size() const { return copies_.size(); }
    btDiscreteDynamicsWorld& world() { return world_; }
    // Where the copy's bus is (the origin of its chassis), or nothing without a vehicle.
    std::optional<btVector3> bus_position() const {
        if (!vehicle_) return std::nullopt;
        return vehicle_->getRigidBody()->getWorldTransform().getOrigin();
    }
    // Shapes the copy could not make its own and shares with the scene.
    std::size_t shared_shapes() const { return shared_shapes_; }
    // The copy of a scene object, or -1.
    int index_of(const btCollisionObject* original) const {
        const auto it = index_.find(original);
        return it == index_.end() ? -1 : it->second;
    }
    // Pairs the broadphase keeps in one world and not in the other, matched
    // through the copies: whether the copy tests the pairs the scene tests.
    std::size_t pairs_apart(btDiscreteDynamicsWorld& scene) {
        const auto pairs = [](btDiscreteDynamicsWorld& w, const auto& name) {
            std::set<std::pair<int, int>> out;
            btOverlappingPairCache* cache = w.getBroadphase()->getOverlappingPairCache();
            for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
                const btBroadphasePair& p = cache->getOverlappingPairArray()[i];
                const int a = name(static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject));
                const int b = name(static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject));
                out.emplace(std::min(a, b), std::max(a, b));
            }
            return out;
        };
        std::unordered_map<const btCollisionObject*, int> of_copy;
        for (std::size_t i = 0; i < copies_.size(); ++i) of_copy[copies_[i].get()] = static_cast<int>(i);
        const auto mine = pairs(world_, [&](const btCollisionObject* o) {
            const auto it = of_copy.find(o);
            return it == of_copy.end() ? -1 : it->second;
        });
        const auto theirs = pairs(scene, [&](const btCollisionObject* o) { return index_of(o); });
        std::size_t apart = 0;
        for (const auto& p : mine) apart += !theirs.count(p);
        for (const auto& p : theirs) apart += !mine.count(p);
        return apart;
    }
    const btCollisionObject* original(int i) const { return originals_[static_cast<std::size_t>(i)]; }
    // Whether Bullet moves this object itself (a dynamic body) rather than its owner.
    bool simulated(int i) const {
        const btCollisionObject* o = originals_[static_cast<std::size_t>(i)];
        return btRigidBody::upcast(o) && !o->isStaticOrKinematicObject();
    }

    void step(const RecordedStep& s, btScalar dt) {
        for (int i : s.removed) world_.removeCollisionObject(copies_[static_cast<std::size_t>(i)].get());
        for (const auto& [i, pose] : s.moved) {
            btCollisionObject* o = copies_[static_cast<std::size_t>(i)].get();
            o->setWorldTransform(pose);
            // Sleeping and static objects keep their boxes until told.
            if (!o->isActive() || o->isStaticObject()) world_.updateSingleAabb(o);
        }
        if (vehicle_) {
            for (std::size_t w = 0; w < s.wheels.size() && static_cast<int>(w) < vehicle_->getNumWheels(); ++w) {
                const int k = static_cast<int>(w);
                vehicle_->applyEngineForce(s.wheels[w][0], k);
                vehicle_->setBrake(s.wheels[w][1], k);
                vehicle_->setSteeringValue(s.wheels[w][2], k);
            }
            vehicle_->updateVehicle(dt);
        }
        world_.stepSimulation(dt, 0, dt);
    }

private:
    // The copy's own shapes: the scene's go with objects that leave it
    // (a walker the bus touched) while the copy still has steps to play.
    btCollisionShape* own(const btCollisionShape* shape) {
        std::unique_ptr<btCollisionShape> mine;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const auto* box = static_cast<const btBoxShape*>(shape);
                auto copy = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
                copy->setMargin(box->getMargin());
                mine = std::move(copy);
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                mine = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(shape)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                if (capsule->getUpAxis() == 1)
                    mine = std::make_unique<btCapsuleShape>(capsule->getRadius(), 2 * capsule->getHalfHeight());
                break;
            }
            case EMPTY_SHAPE_PROXYTYPE: mine = std::make_unique<btEmptyShape>(); break;
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                auto copy = std::make_unique<btCompoundShape>(true, compound->getNumChildShapes());
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    copy->addChildShape(compound->getChildTransform(i), own(compound->getChildShape(i)));
                mine = std::move(copy);
                break;
            }
            default: break;
        }
        if (!mine) {
            ++shared_shapes_;
            return const_cast<btCollisionShape*>(shape);
        }
        shapes_.push_back(std::move(mine));
        return shapes_.back().get();
    }

    void copy(const btCollisionObject* o) {
        std::unique_ptr<btCollisionObject> c;
        if (const btRigidBody* body = btRigidBody::upcast(o)) {
            const btScalar inv = body->getInvMass();
            const btVector3 inv_inertia = body->getInvInertiaDiagLocal();
            const auto invert = [](btScalar v) { return v != 0 ? 1 / v : btScalar(0); };
            btRigidBody::btRigidBodyConstructionInfo info(
                invert(inv), nullptr, own(o->getCollisionShape()),
                btVector3(invert(inv_inertia.x()), invert(inv_inertia.y()), invert(inv_inertia.z())));
            info.m_startWorldTransform = o->getWorldTransform();
            info.m_friction = body->getFriction();
            info.m_restitution = body->getRestitution();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(o->getCollisionFlags());
            copy->setLinearFactor(body->getLinearFactor());
            copy->setAngularFactor(body->getAngularFactor());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            copy->setFlags(body->getFlags());
            c = std::move(copy);
        } else {
            c = std::make_unique<btCollisionObject>();
            c->setCollisionShape(own(o->getCollisionShape()));
            c->setWorldTransform(o->getWorldTransform());
            c->setCollisionFlags(o->getCollisionFlags());
        }
        // Awake or asleep as in the scene: Bullet skips the contacts of a
        // pair only when both sides sleep, so this decides which pairs it tests.
        c->forceActivationState(o->getActivationState());
        // Nobody's (the filter's 0) until the owners are shared out.
        c->setUserIndex(0);
        index_[o] = static_cast<int>(copies_.size());
        originals_.push_back(o);
        copies_.push_back(std::move(c));
    }

    // Puts copy `i` in the world with its original's pair groups.
    void enter(std::size_t i) {
        const btCollisionObject* o = originals_[i];
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : int(btBroadphaseProxy::DefaultFilter);
        const int mask = proxy ? proxy->m_collisionFilterMask : int(btBroadphaseProxy::AllFilter);
        if (btRigidBody* body = btRigidBody::upcast(copies_[i].get())) {
            world_.addRigidBody(body, group, mask);
            body->setGravity(btRigidBody::upcast(o)->getGravity());
        } else {
            world_.addCollisionObject(copies_[i].get(), group, mask);
        }
    }

    // The scene's own pair filter tells which triggers ride on which body:
    // a trigger that the groups let meet a body, but the filter keeps apart, is that body's.
    void share_owners(btDiscreteDynamicsWorld& scene) {
        btOverlapFilterCallback* scene_filter =
            scene.getBroadphase()->getOverlappingPairCache()->getOverlapFilterCallback();
        if (!scene_filter) return;
        int next = 1;
        std::unordered_map<const btCollisionObject*, int> owner;
        for (std::size_t t = 0; t < originals_.size(); ++t) {
            const btCollisionObject* trigger = originals_[t];
            if (btRigidBody::upcast(trigger) || !trigger->getBroadphaseHandle()) continue;
            for (std::size_t b = 0; b < originals_.size(); ++b) {
                const btCollisionObject* body = originals_[b];
                if (!btRigidBody::upcast(body) || body->isStaticObject() || !body->getBroadphaseHandle()) continue;
                btBroadphaseProxy* p0 = const_cast<btCollisionObject*>(trigger)->getBroadphaseHandle();
                btBroadphaseProxy* p1 = const_cast<btCollisionObject*>(body)->getBroadphaseHandle();
                const bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
                if (!groups || scene_filter->needBroadphaseCollision(p0, p1)) continue;
                auto [it, fresh] = owner.try_emplace(body, next);
                if (fresh) ++next;
                copies_[b]->setUserIndex(it->second);
                copies_[t]->setUserIndex(it->second);
                break;
            }
        }
    }

    void copy_vehicle(const btRaycastVehicle& original) {
        const int chassis = index_of(original.getRigidBody());
        if (chassis < 0) return;
        auto* body = btRigidBody::upcast(copies_[static_cast<std::size_t>(chassis)].get());
        raycaster_ = std::make_unique<engine::VehicleRaycaster>(world_, body);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
        vehicle_->setCoordinateSystem(original.getRightAxis(), original.getUpAxis(), original.getForwardAxis());
        for (int i = 0; i < original.getNumWheels(); ++i) {
            const btWheelInfo& w = original.getWheelInfo(i);
            vehicle_->addWheel(w.m_chassisConnectionPointCS, w.m_wheelDirectionCS, w.m_wheelAxleCS,
                               w.m_suspensionRestLength1, w.m_wheelsRadius, tuning, w.m_bIsFrontWheel);
            btWheelInfo& mine = vehicle_->getWheelInfo(i);
            mine = w;
            mine.m_raycastInfo.m_groundObject = nullptr;
        }
        body->forceActivationState(DISABLE_DEACTIVATION);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    BareDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    OwnerFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::size_t shared_shapes_ = 0;
    std::vector<std::unique_ptr<btCollisionObject>> copies_;
    std::vector<const btCollisionObject*> originals_;
    std::unordered_map<const btCollisionObject*, int> index_;
    std::unique_ptr<engine::VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

// Records, at the start of each of Bullet's steps in the scene (after the
// engine placed everything and the vehicle was updated), what the copy needs.
struct StepRecorder {
    BareWorld* bare = nullptr;
    const btRaycastVehicle* vehicle = nullptr;
    std::vector<btTransform> last;
    std::vector<RecordedStep> steps;

    btDiscreteDynamicsWorld* scene = nullptr;
    std::vector<const btCollisionObject*> present;  // the scene's objects at the last step
    std::vector<bool> gone;

    void start(btDiscreteDynamicsWorld& world, BareWorld& copy, const btRaycastVehicle* car) {
        scene = &world;
        bare = &copy;
        vehicle = car;
        present = objects();
        gone.assign(copy.size(), false);
        for (int i = 0; i < static_cast<int>(copy.size()); ++i) last.push_back(copy.original(i)->getWorldTransform());
        world.setInternalTickCallback(&StepRecorder::pre, this, true);
    }
    void stop() { scene->setInternalTickCallback(nullptr, nullptr, true); }

    std::vector<const btCollisionObject*> objects() const {
        const btCollisionObjectArray& a = scene->getCollisionObjectArray();
        std::vector<const btCollisionObject*> list(static_cast<std::size_t>(a.size()));
        for (int i = 0; i < a.size(); ++i) list[static_cast<std::size_t>(i)] = a[i];
        return list;
    }

    static void pre(btDynamicsWorld* world, btScalar) {
        static_cast<StepRecorder*>(world->getWorldUserInfo())->record();
    }
    void record() {
        RecordedStep s;
        // Objects that left the scene leave the copy at the same step (and
        // are not read again); objects added since the copy was made are not in it.
        std::vector<const btCollisionObject*> now = objects();
        if (now != present) {
            std::unordered_map<const btCollisionObject*, bool> here;
            for (const btCollisionObject* o : now) here[o] = true;
            for (int i = 0; i < static_cast<int>(bare->size()); ++i)
                if (!gone[static_cast<std::size_t>(i)] && !here.count(bare->original(i))) {
                    gone[static_cast<std::size_t>(i)] = true;
                    s.removed.push_back(i);
                }
            present = std::move(now);
        }
        for (int i = 0; i < static_cast<int>(bare->size()); ++i) {
            if (gone[static_cast<std::size_t>(i)] || bare->simulated(i)) continue;
            const btTransform& pose = bare->original(i)->getWorldTransform();
            btTransform& was = last[static_cast<std::size_t>(i)];
            if (pose.getOrigin() == was.getOrigin() && pose.getBasis()[0] == was.getBasis()[0] &&
                pose.getBasis()[1] == was.getBasis()[1] && pose.getBasis()[2] == was.getBasis()[2])
                continue;
            was = pose;
            s.moved.emplace_back(i, pose);
        }
        if (vehicle)
            for (int w = 0; w < vehicle->getNumWheels(); ++w) {
                const btWheelInfo& info = vehicle->getWheelInfo(w);
                s.wheels.push_back({info.m_engineForce, info.m_brake, info.m_steering});
            }
        steps.push_back(std::move(s));
    }
};

// Plays `steps` on `copy`, writing over twice the second-level cache before
// each step so that the step finds none of its memory there; only the steps
// are timed.
double cold_step_seconds(BareWorld& copy, const std::vector<RecordedStep>& steps, btScalar dt) {
    const long cache = sysconf(_SC_LEVEL2_CACHE_SIZE);
    std::vector<std::uint64_t> sweep(static_cast<std::size_t>(2 * (cache > 0 ? cache : 1 << 20)) / sizeof(std::uint64_t));
    double seconds = 0.0;
    std::uint64_t mark = 1;
    for (const RecordedStep& s : steps) {
        for (std::size_t i = 0; i < sweep.size(); i += 64 / sizeof(std::uint64_t)) sweep[i] += mark;
        ++mark;
        benchmark::ClobberMemory();
        const auto began = std::chrono::steady_clock::now();
        copy.step(s, dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    benchmark::DoNotOptimize(sweep.data());
    return seconds;
}

// The bare step of the level's bodies over the frames that `level` is about
// to play (its warm-up done): the level's frames are run and recorded,
// untimed, then played back on the copy, timed. Seconds per step, and the
// number of steps.
std::pair<double, std::size_t> bare_step_seconds(benchmark::State& state, Level& level,
                                                 const std::function<void()>& step, int frames) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(level.runtime());
    if (!physics) return {0.0, 0};
    const auto* bus = level.runtime().find_component<engine::BusVehicle>();
    const btRaycastVehicle* vehicle = bus ? bus->bullet_vehicle() : nullptr;
    BareWorld bare(physics->bullet_world(), vehicle);
    // A second copy, made at the same moment, plays the same steps with the
    // caches emptied before each: the floor a frame would have if nothing of
    // Bullet's stayed cached from one step to the next.
    BareWorld cold(physics->bullet_world(), vehicle);
    StepRecorder recorder;
    recorder.start(physics->bullet_world(), bare, vehicle);
    for (int i = 0; i < frames; ++i) step();
    recorder.stop();
    state.counters["bare_objects"] = static_cast<double>(bare.size());
    state.counters["bare_shared_shapes"] = static_cast<double>(bare.shared_shapes());
    const auto dt = static_cast<btScalar>(physics->settings().fixed_step);
    BulletClock tick;
    tick.attach(bare.world());
    const auto began = std::chrono::steady_clock::now();
    for (const RecordedStep& s : recorder.steps) bare.step(s, dt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::size_t n = recorder.steps.size();
    tick.detach(bare.world());
    state.counters["bare_tick_us"] = n ? tick.seconds * 1e6 / static_cast<double>(n) : 0.0;
    state.counters["bare_cold_us"] = n ? cold_step_seconds(cold, recorder.steps, dt) * 1e6 / static_cast<double>(n) : 0.0;
    state.counters["bare_pairs_apart"] = static_cast<double>(bare.pairs_apart(physics->bullet_world()));
    // How far the copy's bus ended from the scene's: whether the copy drove the same drive.
    if (const auto at = bare.bus_position(); at && vehicle)
        state.counters["bare_bus_apart_m"] = (*at - vehicle->getRigidBody()->getWorldTransform().getOrigin()).length();
    return {n ? seconds / static_cast<double>(n) : 0.0, n};
}

void BM_PickDropFrame(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    engine::Vec3 recorded_end(0.0f);
    const Drive drive = mode == kPlayedBack ? record_drive(recorded_end) : Drive();
    Level level(mode == kAutopilot);
    if (!level.ok() || (mode == kPlayedBack && drive.empty())) {
        state.SkipWithError("the pick-and-drop scene does not load");
        return;
    }
    // Frame i plays back what was held after frame i - 1, which is what its physics read.
    const auto stepper = [&drive, mode](Level& l, std::size_t& at) {
        return [&drive, mode, &l, &at] {
            if (mode == kPlayedBack) l.hold(drive[at]);
            ++at;
            l.frame();
        };
    };
    std::size_t at = 0;
    const auto step = stepper(level, at);
    for (int i = 1; i < kWarmUpFrames; ++i) step();
    const engine::Vec3 start = level.bus_position();
    // Bullet's own step of the scene's bodies (the world's internal tick,
    // from its first callback to its last), timed inside the same frames.
    BulletClock bullet;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(level.runtime());
    if (physics) bullet.attach(physics->bullet_world());
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double frames_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (physics) bullet.detach(physics->bullet_world());
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / std::max(frames_s, 1e-9);
    state.counters["bullet_us"] = bullet.seconds * 1e6 / frames;
    state.counters["frame_per_bullet"] = bullet.seconds > 0.0 ? frames_s / bullet.seconds : 0.0;
    // Straight-line distance over the measured frames: whether the bus was driven at all.
    state.counters["bus_moved_m"] = glm::distance(level.bus_position(), start);
    const auto* controller = level.runtime().find_component<game::GamePlayPickDrop>();
    state.counters["level_over"] = controller && controller->gameOver ? 1.0 : 0.0;
    if (mode == kPlayedBack) state.counters["bus_apart_m"] = glm::distance(level.bus_position(), recorded_end);

    // The same frames again in a twin of the level, for the bare world of its bodies.
    Level twin(mode == kAutopilot);
    std::size_t twin_at = 0;
    const auto twin_step = stepper(twin, twin_at);
    if (!twin.ok()) return;
    for (int i = 1; i < kWarmUpFrames; ++i) twin_step();
    const auto [bare_s, bare_steps] = bare_step_seconds(state, twin, twin_step, static_cast<int>(state.iterations()));
    state.counters["bare_us"] = bare_s * 1e6;
    state.counters["steps_per_frame"] = static_cast<double>(bare_steps) / frames;
    // The whole frame against the bare physics of the steps it took.
    state.counters["frame_per_bare"] =
        bare_s > 0.0 ? (frames_s / frames) / (bare_s * static_cast<double>(bare_steps) / frames) : 0.0;
}
BENCHMARK(BM_PickDropFrame)
    ->ArgName("mode")
    ->Arg(kStanding)
    ->Arg(kAutopilot)
    ->Arg(kPlayedBack)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Building the level's scene (about 2,450 objects) and its created hooks.
void BM_PickDropLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = level_session();
        std::string error;
        state.ResumeTiming();
        if (!session || !session->load_now(game::scenes::pick_and_drop, error)) {
            state.SkipWithError("the pick-and-drop scene does not load");
            break;
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickDropLoad)->Unit(benchmark::kMillisecond);

}  // namespace
