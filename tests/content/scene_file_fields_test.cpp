// Loading objects, transforms and every kind of field from scene text.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "tests/content/SceneTestKit.h"

namespace content_test {
namespace {

// Compares with a tolerance because a direction worked out from a rotation in degrees rarely comes
// out exact; forward() after a turn of 90 may leave a tiny z. A mismatch is reported on the lines
// here, not at the caller.
void expect_vec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(SceneFileTest, ObjectsKeepOrderTransformAndDefaults) {
    // The children are listed B before A on purpose: a loader that sorted by name would fail the
    // order checks.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Canvas", "tag": "Menu", "active": false,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "B"}, {"name": "A", "position": [0.5, 0, 0]}]},
        {"name": "Plain"}
    ]})"))
        << error;

    // An assertion, since the lines below index into the list.
    ASSERT_EQ(scene->roots().size(), 2u);
    EXPECT_EQ(scene->roots()[0]->name(), "Canvas");
    EXPECT_EQ(scene->roots()[1]->name(), "Plain");
    Object& canvas = object("Canvas");
    EXPECT_EQ(canvas.tag(), "Menu");
    EXPECT_FALSE(canvas.active_self());
    expect_vec(canvas.local_position(), {1, 2, 3});
    expect_vec(canvas.local_scale(), {2, 2, 2});
    // Yaw 90 turns +z towards +x.
    expect_vec(canvas.forward(), {1, 0, 0});
    ASSERT_EQ(canvas.child_count(), 2u);
    EXPECT_EQ(canvas.child(0)->name(), "B");
    EXPECT_EQ(canvas.child(1)->name(), "A");
    // A has no active key of its own. It counts as inactive only because its parent Canvas is,
    // which is the difference between active() and active_self().
    EXPECT_FALSE(object("Canvas/A").active());

    // Plain gives nothing but a name, so the values below are the defaults for keys left out.
    Object& plain = object("Plain");
    EXPECT_EQ(plain.tag(), "Untagged");
    EXPECT_TRUE(plain.active_self());
    expect_vec(plain.local_position(), {0, 0, 0});
    expect_vec(plain.local_scale(), {1, 1, 1});
}

TEST_F(SceneFileTest, ComponentsInOrderWithDefaultsAndEnabledFlag) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [
        {"type": "TestReceiver"},
        {"type": "TestProbe", "enabled": false},
        {"type": "TestReceiver", "enabled": true, "fields": {"id": 2}}
    ]}]})"))
        << error;

    // The same type appears twice, with a probe between, so both the order and the keeping of two
    // separate receivers can be checked by index.
    const auto& comps = object("A").components();
    ASSERT_EQ(comps.size(), 3u);
    EXPECT_EQ(comps[0]->type_name(), "TestReceiver");
    EXPECT_EQ(comps[1]->type_name(), "TestProbe");
    EXPECT_EQ(comps[2]->type_name(), "TestReceiver");
    EXPECT_TRUE(comps[0]->enabled());
    EXPECT_FALSE(comps[1]->enabled());
    // static_cast does not check the type; the type names compared above say what each slot holds.
    EXPECT_EQ(static_cast<Receiver&>(*comps[0]).id, 0);
    EXPECT_EQ(static_cast<Receiver&>(*comps[2]).id, 2);
    const Probe& probe = static_cast<Probe&>(*comps[1]);
    // The probe entry has no fields, so 7 and "default" are the values the component starts with,
    // untouched by loading.
    EXPECT_EQ(probe.count, 7);
    EXPECT_EQ(probe.label, "default");
}

TEST_F(SceneFileTest, EveryFieldKindRoundTrips) {
    // Has to be written before the load, because the prefab fields below name it.
    write_template("Shot", R"({"name": "Shot"})");
    // Several values sit on an edge: the lowest and highest 32-bit integers, 4.0 where an integer
    // is wanted, text outside ASCII, an empty word, and null inside lists of references.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "P", "components": [{"type": "TestProbe", "fields": {
            "flag": true, "count": -2147483648, "speed": 2.25, "label": "héllo",
            "offset": [1, -2, 3.5], "target": "R/Inner", "receiver": "R",
            "prefab": "Shot",
            "numbers": [2147483647, 4.0, 0], "weights": [1, 0.5],
            "words": ["a", ""], "points": [[1, 2, 3], [0, 0, 0]],
            "waypoints": ["R", null, "R/Inner"], "receivers": ["R", "R/Inner"],
            "prefabs": ["Shot", null]
        }}]},
        {"name": "R", "components": [{"type": "TestReceiver", "fields": {"id": 1}}],
         "children": [{"name": "Inner", "components": [{"type": "TestReceiver", "fields": {"id": 2}}]}]}
    ]})"))
        << error;

    const Probe& p = component<Probe>("P");
    EXPECT_TRUE(p.flag);
    // Written as a subtraction because 2147483648 does not fit an int, so putting a minus before
    // that literal would give a wider type.
    EXPECT_EQ(p.count, -2147483647 - 1);
    EXPECT_FLOAT_EQ(p.speed, 2.25f);
    EXPECT_EQ(p.label, "héllo");
    expect_vec(p.offset, {1, -2, 3.5f});
    // The same kind of path serves both fields: target takes the object itself, while receiver
    // takes a component found on the object.
    EXPECT_EQ(p.target.get(), &object("R/Inner"));
    EXPECT_EQ(p.receiver.get(), &component<Receiver>("R"));
    // Checked first because the next line dereferences it.
    ASSERT_TRUE(p.prefab);
    EXPECT_EQ(p.prefab->name, "Shot");
    // 4.0 is accepted as the integer 4 since it has no fractional part, whereas 2.5 is an error.
    EXPECT_EQ(p.numbers, (std::vector<std::int32_t>{2147483647, 4, 0}));
    EXPECT_EQ(p.weights, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(p.words, (std::vector<std::string>{"a", ""}));
    ASSERT_EQ(p.points.size(), 2u);
    expect_vec(p.points[0], {1, 2, 3});
    ASSERT_EQ(p.waypoints.size(), 3u);
    EXPECT_EQ(p.waypoints[0].get(), &object("R"));
    // A null keeps its slot in the list, so R/Inner is still at index 2.
    EXPECT_TRUE(p.waypoints[1].empty());
    EXPECT_EQ(p.waypoints[2].get(), &object("R/Inner"));
    ASSERT_EQ(p.receivers.size(), 2u);
    // The ids 1 and 2 show which receiver each path reached.
    EXPECT_EQ(p.receivers[0]->id, 1);
    EXPECT_EQ(p.receivers[1]->id, 2);
    ASSERT_EQ(p.prefabs.size(), 2u);
    // Compares the references, not the contents: naming Shot twice gives the same template.
    EXPECT_EQ(p.prefabs[0], p.prefab);
    EXPECT_EQ(p.prefabs[1], nullptr);
}

TEST_F(SceneFileTest, NullClearsReferences) {
    // An explicit null is valid for an object, a component and a template reference alike, and
    // leaves each of them empty instead of failing the load.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "P", "components": [{"type": "TestProbe", "fields": {"target": null, "receiver": null, "prefab": null}}]}
    ]})"))
        << error;
    const Probe& p = component<Probe>("P");
    EXPECT_FALSE(p.target);
    EXPECT_FALSE(p.receiver);
    EXPECT_EQ(p.prefab, nullptr);
}

TEST_F(SceneFileTest, ReferencesResolveForwardAndTypeNamesPickTheComponent) {
    // Both referenced objects come after the probe; the target holds a
    // SpecialReceiver (a Receiver too) before a plain Receiver.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "P", "components": [
            {"type": "TestProbe", "fields": {"receiver": "Later/Mixed"}},
            {"type": "TestProbe", "fields": {"receiver": "Later/Mixed#TestReceiver", "target": "Later"}}
        ]},
        {"name": "Later", "children": [{"name": "Mixed", "components": [
            {"type": "TestOtherReceiver"},
            {"type": "TestSpecialReceiver"},
            {"type": "TestReceiver", "fields": {"id": 9}}
        ]}]}
    ]})"))
        << error;

    const auto& probes = object("P").components();
    const auto& mixed = object("Later/Mixed").components();
    const Probe& first = static_cast<Probe&>(*probes[0]);
    const Probe& second = static_cast<Probe&>(*probes[1]);
    // Index 0 is passed over because TestOtherReceiver does not fit the field, so the special
    // receiver at index 1 is the first match.
    EXPECT_EQ(first.receiver.get(), mixed[1].get()) << "first component of the field's type";
    // The name after # picks the type listed under exactly that name. The special receiver would
    // fit the field and comes earlier, yet it is skipped.
    EXPECT_EQ(second.receiver.get(), mixed[2].get()) << "the component named by #Type";
    EXPECT_EQ(second.receiver->id, 9);
    EXPECT_EQ(second.target.get(), &object("Later"));
}

TEST_F(SceneFileTest, EventBindingsCallTheirMethodsWhenFired) {
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Button", "components": [{"type": "TestProbe", "fields": {"on_use": [
            {"target": "Menu", "method": "Ping"},
            {"target": "Menu#TestOtherReceiver", "method": "Ping"},
            {"target": "Menu#TestReceiver", "method": "TakeInt", "arg": 3},
            {"target": "Menu", "method": "TakeFloat"},
            {"target": "Menu", "method": "TakeFloat", "arg": 2},
            {"target": "Menu", "method": "TakeString", "arg": "go"},
            {"target": "Menu", "method": "TakeBool", "arg": false},
            {"target": "Menu#TestSpecialReceiver", "method": "TakeInt", "arg": 5.0}
        ]}}]},
        {"name": "Menu", "components": [
            {"type": "TestOtherReceiver"}, {"type": "TestReceiver"}, {"type": "TestSpecialReceiver"}
        ]}
    ]})"))
        << error;

    const Probe& button = component<Probe>("Button");
    // Counted before firing, so that a lost binding shows up here and not only as a gap in the
    // call log.
    ASSERT_EQ(button.on_use.bindings().size(), 8u);
    EXPECT_TRUE(call_log().empty()) << "nothing is called while loading";
    // The 0.25 reaches only the fourth binding, the TakeFloat without an arg. Ping takes no
    // argument, and the others bring their own. Both number kinds convert where nothing is lost: 2
    // serves a float method and 5.0 an integer one.
    button.on_use.fire(Value(0.25f));
    // Without #Type the first component that has the method takes the call;
    // a binding without an argument gets the event's own value.
    EXPECT_EQ(call_log(), (std::vector<std::string>{
                              "OtherReceiver.Ping",
                              "OtherReceiver.Ping",
                              "Receiver.TakeInt 3",
                              "Receiver.TakeFloat 0.25",
                              "Receiver.TakeFloat 2",
                              "Receiver.TakeString go",
                              "Receiver.TakeBool false",
                              "SpecialReceiver.TakeInt 5",
                          }));
}

TEST_F(SceneFileTest, EngineButtonBindsLikeTheAgreedExample) {
    // Must come before the load, which fails on component types it does not know.
    register_ui_components(Registry::of(runtime));
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Canvas", "components": [
            {"type": "UIText", "enabled": true, "fields": {"text": "Loading...", "font_size": 32}},
            {"type": "UIButton", "fields": {"on_click": [{"target": "Menu#TestReceiver", "method": "TakeInt", "arg": 3}]}}
        ], "children": [{"name": "LoadingText", "components": [{"type": "UIText"}]}]},
        {"name": "Menu", "components": [{"type": "TestReceiver"}]}
    ]})"))
        << error;
    EXPECT_EQ(component<Text>("Canvas").text, "Loading...");
    EXPECT_EQ(component<Text>("Canvas").font_size, 32);
    // Fired without a value; the 3 comes from the binding itself.
    component<Button>("Canvas").on_click.fire();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"Receiver.TakeInt 3"}));
}

TEST_F(SceneFileTest, LoadingRunsNoHook) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "TestHookCounter"}],
                                     "children": [{"name": "B", "components": [{"type": "TestHookCounter"}]}]}]})"))
        << error;
    // The objects exist by now, but their create hooks wait for the scene to go live.
    EXPECT_EQ(HookCounter::created, 0);
    scene->go_live();
    // One for A and one for its child B, so going live reaches nested objects too.
    EXPECT_EQ(HookCounter::created, 2);
}

}  // namespace
}  // namespace content_test

// std::vector<bool> packs its elements and hands out proxies instead of bool references, so list
// code that works through element references does not fit it. That makes it worth a test of its
// own, in both directions.
TEST(ReflectionLists, BoolListsRoundTrip) {
    std::vector<bool> flags;
    std::string error;
    const engine::Value in = engine::ValueList{engine::Value(true), engine::Value(false), engine::Value(true)};
    ASSERT_TRUE(engine::FieldTraits<std::vector<bool>>::set(flags, in, error)) << error;
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(engine::FieldTraits<std::vector<bool>>::get(flags).describe(), "[true, false, true]");
    // The number 1 is not taken as true. The message gives the index within the list, just as it
    // does for lists in scene files.
    EXPECT_FALSE(engine::FieldTraits<std::vector<bool>>::set(flags, engine::ValueList{engine::Value(1)}, error));
    EXPECT_EQ(error, "element 0: expected true or false, got 1");
}
