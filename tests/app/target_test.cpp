/*
 * Covers the target expressions by which a scenario names an object, component or field in a
 * running scene. Parsing comes first and needs only a type registry: it yields a head (path, tag
 * or type) and a list of steps. A resolver then walks those steps through the live scene,
 * following references, list indexes and # component picks, and ends at an object, a component or
 * a value field. The tests rely on the scene and test types set up by AppFixture, so the expected
 * paths, list lengths and values must change along with it.
 */
#include <gmock/gmock.h>

#include "app/Target.h"
#include "tests/app/AppFixture.h"

using apptest::AppTest;
using apptest::Controller;
using apptest::Counter;
using ::testing::HasSubstr;

TEST(TargetSyntax, HeadKindAndSteps) {
    // A registered type name at the head names a type, not a path.
    engine::Registry types;
    apptest::register_test_types(types);
    struct Case {
        std::string text;
        app::TargetExpr::Head head;
        std::string name;
        std::string steps;  // as target_text writes them back
    };
    // A slash makes the head a path even when it begins with a type name, as in
    // AppTestController/Sub. A tag may hold slashes too and runs up to the first dot, so
    // tag:UI/x.y is the tag UI/x followed by the field y.
    const std::vector<Case> cases = {
        {"Canvas/PlayBtn", app::TargetExpr::Head::path, "Canvas/PlayBtn", "Canvas/PlayBtn"},
        {"tag:Ticker", app::TargetExpr::Head::tag, "Ticker", "tag:Ticker"},
        {"AppTestController.items[2]", app::TargetExpr::Head::type, "AppTestController", "AppTestController.items[2]"},
        {"AppTestController/Sub", app::TargetExpr::Head::path, "AppTestController/Sub", "AppTestController/Sub"},
        {"Game#AppTestController.counter.frames", app::TargetExpr::Head::path, "Game",
         "Game#AppTestController.counter.frames"},
        {"tag:UI/x.y", app::TargetExpr::Head::tag, "UI/x", "tag:UI/x.y"},
    };
    for (const auto& c : cases) {
        app::TargetExpr expr;
        std::string error;
        // Stops the test on a failure, as expr would have nothing useful to compare.
        ASSERT_TRUE(app::parse_target(c.text, types, expr, error)) << c.text << ": " << error;
        EXPECT_EQ(expr.head, c.head) << c.text;
        EXPECT_EQ(expr.name, c.name) << c.text;
        // The second argument is how many steps to write back; passing the full count must
        // reproduce the input text.
        EXPECT_EQ(app::target_text(expr, expr.steps.size()), c.steps) << c.text;
    }
}

TEST(TargetSyntax, RejectsMalformedTargets) {
    // Paired with a part of the message expected. A negative, missing or non-numeric index and one
    // with too many digits all get the same message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "a target starts with"},
        {".field", "a target starts with"},
        {"#Type", "a target starts with"},
        {"tag:", "tag: needs a tag name"},
        {"tag:.x", "tag: needs a tag name"},
        {"A..b", "'.' needs a field name"},
        {"A.b.", "'.' needs a field name"},
        {"A#", "'#' needs a component type name"},
        {"A.list[", "expected [INDEX]"},
        {"A.list[x]", "expected [INDEX]"},
        {"A.list[-1]", "expected [INDEX]"},
        {"A.list[]", "expected [INDEX]"},
        {"A.list[99999999999]", "expected [INDEX]"},
    };
    for (const auto& [text, message] : cases) {
        app::TargetExpr expr;
        std::string error;
        // An empty registry is enough, since these targets are wrong in form whatever types exist.
        EXPECT_FALSE(app::parse_target(text, engine::Registry(), expr, error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

// Adds nothing to the fixture; it only groups the tests that need its loaded scene, which the
// messages below call 'Menu'.
class TargetResolution : public AppTest {};

TEST_F(TargetResolution, NamesObjectsAndComponents) {
    struct Case {
        std::string text;
        std::string object;     // path of the object reached
        std::string component;  // type of the component reached, or ""
    };
    // To trace one: AppTestController.items[0]#UIButton finds the controller on Game, follows the
    // first entry of its items to Canvas/PlayBtn, then picks the button there. A reference to an
    // object leaves the component empty, while a reference to a component gives both that
    // component and the object it sits on.
    const std::vector<Case> cases = {
        {"Canvas/PlayBtn", "Canvas/PlayBtn", ""},
        {"Canvas/Hidden/Inner", "Canvas/Hidden/Inner", ""},  // inactive objects are found by path
        {"tag:Ticker", "Game/Ticker", ""},
        {"AppTestController", "Game", "AppTestController"},
        {"AppTestCounter", "Canvas/PlayBtn", "AppTestCounter"},  // the first in scene order
        {"UIText", "Canvas/Title", "UIText"},
        {"AppTestController.title", "Canvas/Title", ""},
        {"Game.title", "Canvas/Title", ""},  // a field found on the object's components
        {"AppTestController.counter", "Game/Ticker", "AppTestCounter"},
        {"AppTestController.items[1]", "Canvas/Hidden", ""},
        {"AppTestController.counters[0]", "Game/Ticker", "AppTestCounter"},
        {"AppTestController.items[0]#UIButton", "Canvas/PlayBtn", "UIButton"},
        {"AppTestController.counter#AppTestCounter", "Game/Ticker", "AppTestCounter"},
        {"Canvas/PlayBtn#AppTestCounter", "Canvas/PlayBtn", "AppTestCounter"},
    };
    app::TargetResolver resolver(runtime());
    for (const auto& c : cases) {
        app::TargetExpr expr;
        app::TargetRef at;
        std::string error;
        // Uses the runtime's own registry; with an empty one AppTestController would be read as a
        // path.
        ASSERT_TRUE(app::parse_target(c.text, engine::Registry::of(runtime()), expr, error)) << c.text << ": " << error;
        ASSERT_TRUE(resolver.resolve(expr, expr.steps.size(), at, error)) << c.text << ": " << error;
        EXPECT_EQ(at.object->path(), c.object) << c.text;
        // A target that ends on an object leaves component null, which the table writes as an
        // empty string.
        EXPECT_EQ(at.component ? at.component->type_name() : "", c.component) << c.text;
    }
}

TEST_F(TargetResolution, TypeHeadFindsComponentsOnInactiveObjects) {
    // Switches off the parent, so Canvas/Title is inactive through it and not by its own flag.
    runtime().find_object("Canvas")->set_active(false);
    app::TargetResolver resolver(runtime());
    engine::Object* o = nullptr;
    std::string error;
    ASSERT_TRUE(resolver.object("UIText", o, error)) << error;
    EXPECT_EQ(o->path(), "Canvas/Title");
}

TEST_F(TargetResolution, TagFindsOnlyActiveObjects) {
    app::TargetResolver resolver(runtime());
    engine::Object* o = nullptr;
    std::string error;
    EXPECT_FALSE(resolver.object("tag:Inner", o, error));
    EXPECT_THAT(error, HasSubstr("no active object with tag 'Inner'"));
    // Inner itself is not touched: it becomes active along with its parent. The same resolver must
    // now find it, so an earlier failed lookup may not be remembered.
    runtime().find_object("Canvas/Hidden")->set_active(true);
    ASSERT_TRUE(resolver.object("tag:Inner", o, error)) << error;
    EXPECT_EQ(o->path(), "Canvas/Hidden/Inner");
}

TEST_F(TargetResolution, ExplainsWhatIsMissing) {
    // The messages separate cases that are easy to confuse. With three items, index 3 is outside
    // the list, while index 2 is inside it but holds no object. They also quote the target as far
    // as it was followed, so the reader sees which step failed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Canvas/Nope", "no object at path 'Canvas/Nope' in scene 'Menu'"},
        {"tag:Nope", "no active object with tag 'Nope'"},
        {"UISlider.x", "has no field 'x'"},
        {"UIRawImage", "no UIRawImage component in scene 'Menu'"},
        {"Canvas/Title.nothing", "'Canvas/Title' has no field 'nothing'"},
        {"AppTestController.nothing", "AppTestController on 'Game' has no field 'nothing'"},
        {"AppTestController.items", "'AppTestController.items' is a list: pick an element with [INDEX]"},
        {"AppTestController.items[3]", "index 3 is outside 'AppTestController.items', which has 3 elements"},
        {"AppTestController.items[2]", "'AppTestController.items[2]' is empty (no object)"},
        {"AppTestController.numbers[0]", "is an integer field, not a reference"},
        {"AppTestController.count", "'AppTestController.count' is an integer field, not a reference"},
        {"AppTestController[0]", "is not a list field"},
        {"Canvas/Title#UIButton", "has no UIButton component"},
    };
    app::TargetResolver resolver(runtime());
    for (const auto& [text, message] : cases) {
        engine::Object* o = nullptr;
        std::string error;
        EXPECT_FALSE(resolver.object(text, o, error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

TEST_F(TargetResolution, EmptiedReferenceReadsAsEmpty) {
    // A default-made reference points at nothing. The message then says "no component", where an
    // empty entry in items says "no object".
    controller()->counter = engine::CompRef<Counter>();
    app::TargetResolver resolver(runtime());
    engine::Object* o = nullptr;
    std::string error;
    EXPECT_FALSE(resolver.object("AppTestController.counter", o, error));
    EXPECT_THAT(error, HasSubstr("'AppTestController.counter' is empty (no component)"));
}

TEST_F(TargetResolution, FieldTargetsEndInAValueFieldOrListElement) {
    app::TargetResolver resolver(runtime());
    app::FieldRef f;
    std::string error;
    ASSERT_TRUE(resolver.field("AppTestController.counter.frames", f, error)) << error;
    EXPECT_EQ(f.component->type_name(), "AppTestCounter");
    // Compares addresses, so it has to be the live object in the scene and not another with the
    // same name.
    EXPECT_EQ(&f.component->object(), runtime().find_object("Game/Ticker"));
    EXPECT_EQ(f.field->name, "frames");

    // Game is a path and names no component, so the field is looked for on the object's
    // components, here the controller.
    ASSERT_TRUE(resolver.field("Game.numbers[2]", f, error)) << error;
    // Set because the target ends in an index; get and set then work on that one element and not
    // on the whole list.
    ASSERT_TRUE(f.element);
    EXPECT_EQ(*f.get().as<std::int32_t>(), 4);
    ASSERT_TRUE(f.set(engine::Value(std::int32_t{9}), error)) << error;
    // Reads the component directly to show that the write reached it: 3, 1, 4 became 3, 1, 9, with
    // the neighbours unchanged.
    EXPECT_EQ(controller()->numbers, (std::vector<std::int32_t>{3, 1, 9}));

    // An object or a component alone is not enough for field(), although object() accepts both. An
    // index is refused on count, which is a single integer.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Game", "names no field"},
        {"Game#AppTestController", "names no field"},
        {"Game.numbers[3]", "index 3 is outside 'Game.numbers', which has 3 elements"},
        {"Game.count[0]", "'Game.count' is not a list field"},
        {"Canvas/Title.speed", "'Canvas/Title' has no field 'speed'"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(resolver.field(text, f, error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

TEST_F(TargetResolution, NothingResolvesWithoutAScene) {
    // A session on its own has a runtime but no scene, as nothing has been loaded into it.
    app::Session empty(engine::Store::in_memory());
    app::TargetResolver resolver(empty.runtime());
    engine::Object* o = nullptr;
    std::string error;
    EXPECT_FALSE(resolver.object("Canvas", o, error));
    // The whole message is compared here, not a part of it: the lack of a scene is reported before
    // the path is looked at.
    EXPECT_EQ(error, "no scene is running");
}
