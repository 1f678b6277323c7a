// Templates: instances with overrides, nesting, registration and spawning.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/content/SceneTestKit.h"

namespace content_test {
namespace {

// Holds both kinds of path. "./Hinge" is looked up inside the instance, so each copy finds its own
// hinge, while "Lamp" is looked up from the scene root, so a scene that uses this template needs
// an object of that name.
constexpr const char* kDoor = R"({"name": "Door", "tag": "Gate", "position": [1, 0, 0],
    "components": [{"type": "TestProbe", "fields": {
        "count": 1, "label": "door", "target": "./Hinge", "receiver": "./Hinge", "waypoints": ["Lamp"],
        "on_use": [{"target": "./Hinge", "method": "Ping"}]}}],
    "children": [
        {"name": "Hinge", "components": [{"type": "TestReceiver", "fields": {"id": 5}}]},
        {"name": "Panel"}
    ]})";

TEST_F(SceneFileTest, InstanceOverridesMergeIntoTheTemplateTree) {
    write_template("Door", kDoor);
    // Front overrides parts at each level and the second entry overrides nothing, so the two
    // copies show what is merged and what stays with the template.
    ASSERT_TRUE(load(R"({"objects": [
        {"template": "Door", "name": "Front", "position": [0, 0, 5],
         "components": [
            {"type": "TestProbe", "fields": {"count": 2, "target": "./Panel",
                "on_use": [{"target": "./Hinge", "method": "TakeInt", "arg": 4}]}},
            {"type": "TestReceiver", "fields": {"id": 8}}
         ],
         "children": [
            {"name": "Hinge", "components": [{"type": "TestReceiver", "fields": {"id": 6}}]},
            {"name": "Panel", "active": false, "tag": "Glass"},
            {"name": "Knob"}
         ]},
        {"template": "Door"},
        {"name": "Lamp"}
    ]})"))
        << error;

    Object& front = object("Front");
    // The instance gives no tag, so the template's stays; the position is given and replaces [1,
    // 0, 0] as a whole.
    EXPECT_EQ(front.tag(), "Gate");
    EXPECT_EQ(front.local_position(), Vec3(0, 0, 5));
    ASSERT_EQ(front.components().size(), 2u) << "the probe entry merged, the receiver was added";
    const Probe& probe = component<Probe>("Front");
    // Merging goes field by field: count was overridden, while label, which the instance leaves
    // out, keeps the template's value.
    EXPECT_EQ(probe.count, 2);
    EXPECT_EQ(probe.label, "door");
    EXPECT_EQ(probe.target.get(), &object("Front/Panel"));
    // This path comes from the template, yet it resolves inside Front because the relative start
    // is the instance and not the template.
    EXPECT_EQ(probe.receiver.get(), &component<Receiver>("Front/Hinge"));
    ASSERT_EQ(probe.waypoints.size(), 1u);
    EXPECT_EQ(probe.waypoints[0].get(), &object("Lamp")) << "a path from the scene root, defined later";
    EXPECT_EQ(component<Receiver>("Front").id, 8);

    // Children are matched by name. Hinge and Panel merge into the existing ones and keep their
    // places, and Knob, which matches nothing, is added at the end.
    ASSERT_EQ(front.child_count(), 3u);
    EXPECT_EQ(front.child(0)->name(), "Hinge");
    EXPECT_EQ(front.child(1)->name(), "Panel");
    EXPECT_EQ(front.child(2)->name(), "Knob");
    // Still one component: the receiver entry changed the existing one's id from 5 to 6 instead of
    // adding another.
    EXPECT_EQ(object("Front/Hinge").components().size(), 1u);
    EXPECT_EQ(component<Receiver>("Front/Hinge").id, 6);
    EXPECT_FALSE(object("Front/Panel").active_self());
    EXPECT_EQ(object("Front/Panel").tag(), "Glass");

    // The second copy has the template's values and its own relative references.
    Object& plain = object("Door");
    EXPECT_EQ(plain.local_position(), Vec3(1, 0, 0));
    EXPECT_EQ(plain.child_count(), 2u);
    const Probe& plain_probe = component<Probe>("Door");
    EXPECT_EQ(plain_probe.count, 1);
    EXPECT_EQ(plain_probe.target.get(), &object("Door/Hinge"));
    EXPECT_EQ(plain_probe.receiver.get(), &component<Receiver>("Door/Hinge"));
    EXPECT_EQ(component<Receiver>("Door/Hinge").id, 5);
    EXPECT_TRUE(object("Door/Panel").active_self());

    // An overridden event list replaces the template's bindings.
    probe.on_use.fire();
    // Had the lists been joined, Front would also have logged a Ping of its own before TakeInt 4.
    plain_probe.on_use.fire();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"Receiver.TakeInt 4", "Receiver.Ping"}));
}

TEST_F(SceneFileTest, AnOverriddenValueIsNeverResolved) {
    // The template's default names an object this scene does not have.
    write_template("Sign", R"({"name": "Sign", "components": [{"type": "TestProbe", "fields": {"target": "Board"}}],
                               "children": [{"name": "Post"}]})");
    // No object called Board exists here, so the load can succeed only if overrides are merged
    // before references are looked up.
    ASSERT_TRUE(load(R"({"objects": [{"template": "Sign",
        "components": [{"type": "TestProbe", "fields": {"target": "./Post"}}]}]})"))
        << error;
    EXPECT_EQ(component<Probe>("Sign").target.get(), &object("Sign/Post"));
}

TEST_F(SceneFileTest, NestedTemplatesResolveAgainstTheirOwnInstance) {
    write_template("Door", kDoor);
    // A single dot names the root of the instance itself.
    write_template("Bolt", R"({"name": "Bolt", "components": [{"type": "TestProbe", "fields": {"target": "."}}]})");
    // A template that is itself an instance of another. It changes one field of Door's probe and
    // hangs a third template under the Hinge that Door already has.
    write_template("BigDoor", R"({"template": "Door", "name": "BigDoor", "scale": [2, 2, 2],
        "components": [{"type": "TestProbe", "fields": {"label": "big"}}],
        "children": [{"name": "Hinge", "children": [{"template": "Bolt"}]}]})");
    write_template("Row", R"({"name": "Row", "children": [
        {"template": "Door", "name": "Left"},
        {"template": "BigDoor", "name": "Right", "components": [{"type": "TestProbe", "fields": {"count": 9}}]}
    ]})");
    // Lamp is needed by the waypoints that both doors inherit from Door.
    ASSERT_TRUE(load(R"({"objects": [{"template": "Row"}, {"name": "Lamp"}]})")) << error;

    EXPECT_EQ(component<Probe>("Row/Left").target.get(), &object("Row/Left/Hinge"));
    // Three layers meet in this probe: label "big" comes from BigDoor, count 9 from Row over
    // Door's 1, and the target from Door.
    const Probe& right = component<Probe>("Row/Right");
    EXPECT_EQ(object("Row/Right").local_scale(), Vec3(2, 2, 2));
    EXPECT_EQ(right.label, "big");
    EXPECT_EQ(right.count, 9);
    EXPECT_EQ(right.target.get(), &object("Row/Right/Hinge"));
    // The dot stops at the innermost instance, so it means Bolt and neither Right nor Row.
    EXPECT_EQ(component<Probe>("Row/Right/Hinge/Bolt").target.get(), &object("Row/Right/Hinge/Bolt"));
    // The scene names only Row. The other three are reached through it and must be registered as
    // well.
    for (const char* name : {"Row", "Door", "BigDoor", "Bolt"})
        EXPECT_NE(runtime.find_template(name), nullptr) << name << " is registered for spawning";
}

TEST_F(SceneFileTest, TemplateFieldsGetTheRegisteredTemplate) {
    write_template("Shot", R"({"name": "Shot", "components": [{"type": "TestReceiver"}]})");
    ASSERT_TRUE(
        load(R"({"objects": [{"name": "Gun", "components": [{"type": "TestProbe", "fields": {"prefab": "Shot"}}]}]})"))
        << error;
    // Looked up after the load, because loading the scene is what registers the template.
    const TemplateRef shot = runtime.find_template("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(component<Probe>("Gun").prefab, shot);
    EXPECT_EQ(scene->roots().size(), 1u) << "naming a template does not put a copy in the scene";
}

TEST_F(SceneFileTest, AFailedLoadRegistersNoTemplate) {
    write_template("Door", kDoor);
    // Door comes before the unknown component type, so it has already been met when the load
    // fails. Registration must therefore wait until the whole file has succeeded.
    EXPECT_FALSE(load(R"({"objects": [{"template": "Door"}, {"name": "X", "components": [{"type": "Nope"}]}]})"));
    EXPECT_EQ(runtime.find_template("Door"), nullptr);
}

TEST_F(SceneFileTest, TemplatesBuiltByCodeTakeOverridesToo) {
    auto crate = std::make_shared<Template>();
    crate->name = "Crate";
    // The last parameter carries an error message out and is left unnamed because this build
    // reports none. The returned root is the object that the instance's name and overrides are
    // applied to.
    crate->build = [](Scene& s, Object* parent, std::string&) {
        Object* root = s.create_object("Crate", parent);
        root->add<Receiver>()->id = 1;
        s.create_object("Lid", root);
        return root;
    };
    // No Crate.json is written, so the load can find the name only if it is registered first.
    runtime.register_template(crate);
    ASSERT_TRUE(load(R"({"objects": [{"template": "Crate", "name": "C1",
        "components": [{"type": "TestReceiver", "fields": {"id": 4}}],
        "children": [{"name": "Lid", "tag": "Top"}]}]})"))
        << error;
    // One component and id 4: the override merged into the receiver made by code instead of adding
    // a second one.
    EXPECT_EQ(object("C1").components().size(), 1u);
    EXPECT_EQ(component<Receiver>("C1").id, 4);
    EXPECT_EQ(object("C1/Lid").tag(), "Top");
}

// Starts each test with the scene Main loaded through the runtime, since spawning needs a running
// scene and not just a parsed one.
class SpawnTest : public SceneFileTest {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base has to be called by hand before its
        // members are used.
        SceneFileTest::SetUp();
        // Main is index 0 and Other is index 1, the numbers passed to load_now.
        dir.write("build.json", R"({"scenes": [{"name": "Main", "file": "main.json"},
                                               {"name": "Other", "file": "other.json"}]})");
        dir.write("main.json", R"({"objects": [
            {"name": "Spawner", "components": [
                {"type": "TestProbe", "fields": {"prefab": "Bullet"}},
                {"type": "TestReceiver", "fields": {"id": 3}}
            ]},
            {"name": "Holder", "active": false}
        ]})");
        // Has no Spawner, so a Bullet cannot resolve its references in this scene.
        dir.write("other.json", R"({"objects": []})");
        // Two hook counters, one on the root and one on Trail, so each copy that goes live adds 2
        // to the created count. The references mix one path inside the copy with others that start
        // at the scene root.
        write_template("Bullet", R"({"name": "Bullet", "position": [9, 9, 9],
            "components": [
                {"type": "TestHookCounter"},
                {"type": "TestProbe", "fields": {"target": "./Trail", "receiver": "Spawner",
                    "on_use": [{"target": "Spawner", "method": "TakeInt", "arg": 1}]}}
            ],
            "children": [{"name": "Trail", "components": [{"type": "TestHookCounter"}]}]})");
        std::vector<SceneEntry> entries;
        // A failed assertion in SetUp makes GoogleTest skip the test body, so the tests can rely
        // on the scene being there.
        ASSERT_TRUE(load_build_list(dir.str(), entries, error)) << error;
        runtime.set_build_list(entries, scene_file_source(dir.str()));
        ASSERT_TRUE(runtime.load_now(0));
    }
    // The caller must pass a non-null object that has a probe, as both steps dereference without a
    // check.
    const Probe& probe_of(Object* root) { return *root->get<Probe>(); }
};

TEST_F(SpawnTest, SpawnedCopiesAreLiveWithTheirOwnReferences) {
    EXPECT_EQ(HookCounter::created, 0) << "checking the named template at load ran no hook";
    const TemplateRef bullet = runtime.find_template("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(runtime.find_object("Spawner")->get<Probe>()->prefab, bullet);

    // The position given here replaces the template's [9, 9, 9].
    Object* a = runtime.spawn(*bullet, Vec3(1, 2, 3), identity_rotation());
    Object* b = runtime.spawn(*bullet, Vec3(0, 0, 0), identity_rotation());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two copies with two counters each.
    EXPECT_EQ(HookCounter::created, 4);
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    // Each probe points at its own Trail, so the relative path was resolved once per copy and not
    // shared.
    EXPECT_EQ(probe_of(a).target.get(), a->find_child("Trail"));
    EXPECT_EQ(probe_of(b).target.get(), b->find_child("Trail"));
    EXPECT_EQ(probe_of(a).receiver.get(), runtime.find_object("Spawner")->get<Receiver>());
    // Only the second copy fires, so exactly one call reaches the Spawner's receiver.
    probe_of(b).on_use.fire();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"Receiver.TakeInt 1"}));
}

TEST_F(SpawnTest, BuildRunsNoHookAndInactiveParentsWait) {
    const TemplateRef bullet = runtime.find_template("Bullet");
    ASSERT_NE(bullet, nullptr);
    Object* holder = runtime.find_object("Holder");
    // Holder is inactive, and a copy placed under it is built and attached but does not go live.
    Object* hidden = runtime.spawn(*bullet, Vec3(0), identity_rotation(), holder);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->parent(), holder);
    EXPECT_FALSE(hidden->active());
    EXPECT_EQ(HookCounter::created, 0);
    // Activating the parent runs the hooks that were held back, for the root and for Trail.
    holder->set_active(true);
    EXPECT_EQ(HookCounter::created, 2);

    std::string why;
    // Calls the template directly, bypassing spawn. The null parent makes the copy a root, and why
    // receives the reason if building fails.
    Object* built = bullet->build(*runtime.scene(), nullptr, why);
    ASSERT_NE(built, nullptr) << why;
    EXPECT_EQ(built->scene(), runtime.scene());
    EXPECT_EQ(HookCounter::created, 2) << "build alone runs no hook";
    // The step that build leaves to its caller; it takes the count from 2 to 4.
    runtime.scene()->bring_live(built);
    EXPECT_EQ(HookCounter::created, 4);
}

TEST_F(SpawnTest, ASpawnWhoseReferenceIsMissingFailsCleanly) {
    const TemplateRef bullet = runtime.find_template("Bullet");
    // The reference taken above keeps the template usable after the scene it was loaded with has
    // been replaced.
    ASSERT_TRUE(runtime.load_now(1));
    Log::clear();
    EXPECT_EQ(runtime.spawn(*bullet, Vec3(0), identity_rotation()), nullptr);
    // The new scene began with no objects, so an empty root list shows that the half-built copy
    // was removed.
    EXPECT_TRUE(runtime.scene()->roots().empty());
    const auto& lines = Log::lines();
    const std::string expected =
        "CORE: cannot spawn 'Bullet': SCENE: [templates/Bullet.json] 'Bullet'.receiver: no object 'Spawner'";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == expected; }));
}

}  // namespace
}  // namespace content_test
