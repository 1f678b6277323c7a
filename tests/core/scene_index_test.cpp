// Finds come from the scene's index; they must give what a walk of the scene
// in scene order would give, through every kind of change to the scene.
#include <gmock/gmock.h>

#include <cstdint>
#include <random>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using coretest::Recorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Truck and Van share this base so that a find for Vehicle has to return both kinds. Crate stays
// outside the family and must not turn up in such a find.
class Vehicle : public engine::Component {};
class Truck : public Vehicle {};
class Van : public Vehicle {};
class Crate : public engine::Component {};

// Looks itself up from its created hook.
class Looker : public engine::Component {
public:
    engine::Object* by_tag = nullptr;
    Looker* by_type = nullptr;
    // Runs while the object is being activated, or as the scene starts. Both lookups can only give
    // this object back if the index already lists it as active by then.
    void on_created() override {
        by_tag = find_with_tag(object().tag());
        by_type = find_component<Looker>();
    }
};

// Keeps the order of the list, so matchers on the result check scene order as well as content.
std::vector<std::string> names(const std::vector<engine::Object*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->name());
    return out;
}

// Gives one name per component, not per object: an owner with two matching components appears
// twice.
template <class T>
std::vector<std::string> owner_names(const std::vector<T*>& components) {
    std::vector<std::string> out;
    for (auto* c : components) out.push_back(c->object().name());
    return out;
}

// What the finds must return, by walking the scene.
std::vector<engine::Object*> walk_tagged(engine::Scene& scene, const std::string& tag) {
    // Reads the current state and tag of each object on every call and remembers nothing between
    // calls, so it cannot go stale the way an index could.
    std::vector<engine::Object*> out;
    scene.visit_objects([&](engine::Object* o) {
        if (o->active() && o->tag() == tag) out.push_back(o);
        // Returning true asks for the next object, so the walk covers the whole scene.
        return true;
    });
    return out;
}

// The cast accepts derived types, so asking for Vehicle collects trucks and vans. Only the
// activity of the object filters the result; whether the component itself is enabled is not looked
// at.
template <class T>
std::vector<T*> walk_components(engine::Scene& scene, bool include_inactive) {
    std::vector<T*> out;
    scene.visit_objects([&](engine::Object* o) {
        // Skipping an object does not skip its children. They are visited too and drop out by
        // their own active(), which takes the parents into account.
        if (!include_inactive && !o->active()) return true;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace

class SceneIndexTest : public CoreTest {
protected:
    // Looks the path up afresh on each call. A path is valid only for the current tree, so after a
    // move the new one must be used, such as A/C for what was C.
    engine::Object* at(const std::string& path) { return runtime->find_object(path); }
};

TEST_F(SceneIndexTest, BaseTypeFindsDerivedComponentsInSceneOrder) {
    start([](engine::Scene& s) {
        s.create_object("A")->add<Van>();
        s.create_object("B")->add<Truck>();
        s.create_object("C")->add<Crate>();
    });
    // Asked before any car exists: the cached answer must learn the new type.
    EXPECT_EQ(runtime->find_component<Vehicle>()->object().name(), "A");
    auto* car = at("C")->add<Truck>();
    // This truck is the newest but sits on the first object, so it must come ahead of those on B
    // and C: the owner's place in the scene counts, not the age of the component.
    auto* first = at("A")->add<Truck>();
    EXPECT_EQ(runtime->find_component<Truck>(), first);
    // A appears twice because it now has a van and a truck. C is listed for its truck, not for its
    // crate.
    EXPECT_THAT(owner_names(runtime->find_components<Vehicle>()), ElementsAre("A", "A", "B", "C"));
    // On one object, the order the components were added in.
    EXPECT_NE(dynamic_cast<Van*>(runtime->find_components<Vehicle>()[0]), nullptr);
    EXPECT_EQ(runtime->find_components<Truck>().back(), car);
    EXPECT_EQ(runtime->find_component<Crate>()->object().name(), "C");
}

TEST_F(SceneIndexTest, TypeQueriedWhileNoneIsLeftIsFoundWhenOneArrives) {
    start([](engine::Scene& s) {
        s.create_object("Old")->add<Van>();
        s.create_object("Keep");
    });
    runtime->destroy(at("Old"));
    // The removal takes effect at the end of this frame; before that, Old's van would still be
    // found.
    frames(1);
    // Asking while no vehicle is left must not fix an empty answer for the type: the van added
    // next has to show up in both kinds of find.
    ASSERT_EQ(runtime->find_component<Vehicle>(true), nullptr);
    auto* van = at("Keep")->add<Van>();
    EXPECT_EQ(runtime->find_component<Vehicle>(), van);
    EXPECT_EQ(runtime->find_component<Vehicle>(true), van);
}

TEST_F(SceneIndexTest, DisabledComponentsAndInactiveObjects) {
    start([](engine::Scene& s) {
        auto* hidden = s.create_object("Hidden");
        hidden->add<Truck>();
        hidden->set_active(false);
        // Only the component is disabled here, and its object stays active. That does not hide it,
        // so a default find returns this truck.
        s.create_object("Shown")->add<Truck>()->set_enabled(false);
    });
    EXPECT_EQ(runtime->find_component<Truck>()->object().name(), "Shown");
    // Hidden comes first in scene order, so including inactive objects changes which truck is the
    // first match.
    EXPECT_EQ(runtime->find_component<Truck>(true)->object().name(), "Hidden");
    at("Shown")->set_active(false);
    EXPECT_EQ(runtime->find_component<Truck>(), nullptr);
    EXPECT_EQ(runtime->find_components<Truck>(true).size(), 2u);
}

TEST_F(SceneIndexTest, ReparentingMovesObjectsInSceneOrder) {
    start([](engine::Scene& s) {
        auto* a = s.create_object("A");
        s.create_object("A1", a)->set_tag("Stop");
        auto* b = s.create_object("B");
        b->set_tag("Stop");
        auto* c = s.create_object("C");
        c->set_tag("Stop");
        s.create_object("C1", c)->set_tag("Stop");
        c->add<Van>();
    });
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("A1", "B", "C", "C1"));
    // C becomes the last child of A and takes C1 along, so both now come after A1 and ahead of B.
    at("C")->set_parent(at("A"));
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("A1", "C", "C1", "B"));
    EXPECT_EQ(runtime->find_component<Van>()->object().path(), "A/C");
    // A null parent makes A1 a top-level object. It goes behind the existing ones, hence last in
    // the list.
    at("A/A1")->set_parent(nullptr);
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("C", "C1", "B", "A1"));
    // Under an inactive parent, a moved object is hidden.
    at("B")->set_active(false);
    at("A/C")->set_parent(at("B"));
    // B is off and hides C and C1 with it, which leaves A1 alone.
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("A1"));
    EXPECT_EQ(runtime->find_component<Van>(), nullptr);
    // The van remains known while hidden, and its owner's path already shows the new parent.
    EXPECT_EQ(runtime->find_component<Van>(true)->object().path(), "B/C");
}

TEST_F(SceneIndexTest, TagChangesAndActivationKeepTagListsInOrder) {
    start([](engine::Scene& s) {
        for (const char* name : {"A", "B", "C", "D"}) s.create_object(name)->set_tag("Stop");
    });
    // B changes lists without moving in the scene; A, C and D keep their order under the old tag.
    at("B")->set_tag("Finish");
    at("C")->set_active(false);
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("A", "D"));
    // Retagged while hidden: found under its new tag once shown.
    at("C")->set_tag("Finish");
    EXPECT_THAT(names(runtime->find_all_with_tag("Finish")), ElementsAre("B"));
    // C returns to its scene place behind B, under the tag it was given while hidden.
    at("C")->set_active(true);
    EXPECT_THAT(names(runtime->find_all_with_tag("Finish")), ElementsAre("B", "C"));
    // Untagged is looked up like any other tag. Only A has it here, as B and C carry Finish and D
    // still has Stop.
    at("A")->set_tag("Untagged");
    EXPECT_EQ(runtime->find_with_tag("Stop")->name(), "D");
    EXPECT_THAT(names(runtime->find_all_with_tag("Untagged")), ElementsAre("A"));
}

TEST_F(SceneIndexTest, SpawnedCopiesJoinWhereTheirParentIsAndRemovalsLeave) {
    // The copy is a tagged object with a recorder on a child, so the test can follow both the tag
    // lists and the component lists. Spawn hands back the object returned here.
    engine::Template stop{"Stop", [](engine::Scene& scene, engine::Object* parent, std::string&) {
                              auto* root = scene.create_object("Copy", parent);
                              root->set_tag("Stop");
                              recorder(scene.create_object("Sign", root), "sign");
                              return root;
                          }};
    start([](engine::Scene& s) {
        auto* street = s.create_object("Street");
        s.create_object("Corner", street)->set_tag("Stop");
        s.create_object("Depot")->set_tag("Stop");
    });
    // The copy is the newest object but joins as the last child of Street, which puts it between
    // Corner and Depot.
    engine::Object* copy = runtime->spawn(stop, {}, engine::identity_rotation(), at("Street"));
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("Corner", "Copy", "Depot"));
    // The path shows that objects nested in a copy are found too, not just its topmost one.
    EXPECT_EQ(runtime->find_component_by_type_name("TestRecorder", false)->object().path(), "Street/Copy/Sign");
    runtime->destroy(copy);
    // Still there until the end of the frame.
    EXPECT_EQ(runtime->find_all_with_tag("Stop").size(), 3u);
    frames(1);
    EXPECT_THAT(names(runtime->find_all_with_tag("Stop")), ElementsAre("Corner", "Depot"));
    // Removing the copy takes Sign and its recorder along, so even a find that includes inactive
    // objects comes back empty, by type and by name.
    EXPECT_EQ(runtime->find_component<Recorder>(true), nullptr);
    EXPECT_EQ(runtime->find_component_by_type_name("TestRecorder", true), nullptr);
}

TEST_F(SceneIndexTest, CreatedHooksRunByActivationFindTheirOwnObject) {
    start([](engine::Scene& s) {
        auto* late = s.create_object("Late");
        late->set_tag("Late");
        late->add<Looker>();
        // Switched off while the scene is still being built, so the created hook does not run at
        // scene start and is left for the activation below.
        late->set_active(false);
    });
    // The hook runs inside this call, so the lists must be up to date before it, not merely once
    // set_active returns.
    at("Late")->set_active(true);
    auto* looker = at("Late")->get<Looker>();
    EXPECT_EQ(looker->by_tag, at("Late"));
    EXPECT_EQ(looker->by_type, looker);
}

// A long run of random changes of every kind; after each, every find agrees
// with a walk of the scene.
TEST_F(SceneIndexTest, AgreesWithASceneWalkThroughRandomChanges) {
    start([](engine::Scene& s) { s.create_object("Root"); });
    engine::Template crate{"Crate", [](engine::Scene& scene, engine::Object* parent, std::string&) {
                               auto* root = scene.create_object("Spawned", parent);
                               root->set_tag("Red");
                               scene.create_object("Inner", root)->add<Crate>();
                               return root;
                           }};
    // The fixed seed gives the same sequence of changes on each run, so the step number in a
    // failure message leads back to the same change.
    std::mt19937 random(7);
    // n must not be zero, as the remainder would be undefined. Callers pass a fixed number or the
    // size of a list that is not empty.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> tags{"Red", "Blue", "Untagged"};
    // Root stays where it is, so that something is always left.
    engine::Object* root = at("Root");
    // Holds references, not pointers: removing an object also removes its descendants, and their
    // entries here must then test false.
    std::vector<engine::ObjectRef> pool{root->ref()};
    // Leaves out removed objects on each call; the pool itself only grows.
    auto live = [&] {
        std::vector<engine::Object*> out;
        for (const auto& r : pool)
            if (r) out.push_back(r.get());
        return out;
    };
    auto any = [&]() -> engine::Object* {
        const auto objects = live();
        return objects.empty() ? nullptr : objects[pick(objects.size())];
    };
    for (int step = 0; step < 400; ++step) {
        engine::Object* o = any();
        ASSERT_NE(o, nullptr);
        // Each step makes one of eight changes. Creating, moving, tagging, switching and adding
        // are checked without a frame in between, so the index has to follow them at once.
        switch (pick(8)) {
            case 0: pool.push_back(runtime->scene()->create_object("N" + std::to_string(step), o)->ref()); break;
            case 1: pool.push_back(runtime->scene()->create_object("R" + std::to_string(step))->ref()); break;
            case 2:
                // One time in four the object moves to the top level. Otherwise the parent is
                // drawn from all live objects, which can include o itself or one of its
                // descendants; finds and walk must agree whatever comes of it.
                if (o != root) o->set_parent(pick(4) == 0 ? nullptr : any());
                break;
            case 3: o->set_tag(tags[pick(tags.size())]); break;
            // Flips the object's own flag, not active(), so an object hidden by a parent also
            // changes state and must be right once that parent is shown.
            case 4: o->set_active(!o->active_self()); break;
            case 5:
                // The same object can be drawn again and collect several vehicles, which tests the
                // order within one object.
                if (pick(2))
                    o->add<Truck>();
                else
                    o->add<Van>();
                break;
            // Only the copy's topmost object joins the pool. Inner is not drawn itself and changes
            // just through what happens above it.
            case 6: pool.push_back(runtime->spawn(crate, {}, engine::identity_rotation(), o)->ref()); break;
            case 7:
                if (o != root) runtime->destroy(o);
                // Removal needs the end of a frame. The frame also runs when Root was drawn and
                // nothing is removed.
                frames(1);
                break;
        }
        engine::Scene& scene = *runtime->scene();
        for (const auto& tag : tags) {
            // Compared as a list of pointers, so a missing, extra or misplaced object fails. The
            // single find must then equal the first entry, or null for an empty list.
            const auto expected = walk_tagged(scene, tag);
            ASSERT_THAT(runtime->find_all_with_tag(tag), ElementsAreArray(expected))
                << "tag " << tag << ", step " << step;
            ASSERT_EQ(runtime->find_with_tag(tag), expected.empty() ? nullptr : expected.front()) << "step " << step;
        }
        // Both modes are checked, since hidden components must stay known and in order even while
        // default finds leave them out.
        for (bool inactive : {false, true}) {
            ASSERT_THAT(runtime->find_components<Vehicle>(inactive),
                        ElementsAreArray(walk_components<Vehicle>(scene, inactive)))
                << "step " << step;
            ASSERT_THAT(runtime->find_components<Van>(inactive),
                        ElementsAreArray(walk_components<Van>(scene, inactive)))
                << "step " << step;
            // Crates enter this scene only on the Inner child of spawned copies, so this tests the
            // single find on nested objects, and the null answer until the first copy exists.
            const auto crates = walk_components<Crate>(scene, inactive);
            ASSERT_EQ(runtime->find_component<Crate>(inactive), crates.empty() ? nullptr : crates.front())
                << "step " << step;
        }
    }
}
