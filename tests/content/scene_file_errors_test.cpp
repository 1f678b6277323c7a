// Bad scene files: each fails the whole load with one exact message.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/SceneFileBuilder.h"
#include "engine/core/Log.h"
#include "tests/content/SceneTestKit.h"

namespace content_test {
namespace {

// Checks how the scene loader refuses broken, oversized or too deeply nested input, and what stays
// of the running scene afterwards. A table of cases feeds one parameterised test, which writes the
// templates, loads the case's text and compares the resulting error string. The tests after it
// build their texts in code, because size and depth limits need input too long to write out. The
// last one goes through the runtime and a build list instead, where the error ends up as a log
// line and the previous scene must live on.
struct BadScene {
    const char* name;
    std::string text;
    std::string expected;  // "{dir}" stands for the content folder
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BadScene. A failing case is then shown by its name and not as a dump of the struct's bytes.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

// An object "A" with one probe whose fields are `fields`, beside objects B (a
// probe) and R (a receiver).
std::string probe_scene(const std::string& fields) {
    // The argument is pasted in unescaped as the value of "fields", so it has to be a complete
    // JSON object, braces included. B has only a probe and R only a receiver: "receiver": "B"
    // therefore finds the object but not the component, while "R" would resolve. A stands first in
    // the file, so its references point forward to objects listed after it.
    return R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "fields": )" + fields +
           R"(}]}, {"name": "B", "components": [{"type": "TestProbe"}]},
               {"name": "R", "components": [{"type": "TestReceiver"}]}]})";
}

// The round brackets matter: std::string(300, '[') is 300 characters, while braces would make a
// string of two. The result is well-formed JSON, so nothing but its depth can be refused: 300
// arrays inside the top-level object make 301 levels against the 256 allowed.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The function-local static is built on the first call, so the table is ready whenever the suite's
// registration below asks for it, whatever the order of static initialisation.
const std::vector<BadScene>& bad_scenes() {
    // Expected texts depend on the exact layout of the input. In BadJson the stray brace is the
    // 16th character of the second line, so reindenting that text changes the message. Several
    // values sit just past an edge: 2147483648 is one more than a 32-bit integer holds, and 1e39
    // is beyond the largest float, about 3.4e38. Where a duplicate key is reported, its place is a
    // JSON pointer, in which '~' is written ~0 and '/' is written ~1, so the key "a/b~" appears as
    // a~1b~0.
    static const std::vector<BadScene> cases = {
        {"UnknownComponentType",
         R"({"objects": [{"name": "A", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}]})",
         "SCENE: [test.json] 'A/Kid': unknown component type 'Nope'"},
        {"UnknownField", probe_scene(R"({"cuont": 1})"), "SCENE: [test.json] 'A'.cuont: TestProbe has no such field"},
        {"StringForInteger", probe_scene(R"({"count": "many"})"),
         R"(SCENE: [test.json] 'A'.count: expected a 32-bit integer, got "many")"},
        {"FractionForInteger", probe_scene(R"({"count": 2.5})"),
         "SCENE: [test.json] 'A'.count: expected a 32-bit integer, got 2.5"},
        {"IntegerOutOfRange", probe_scene(R"({"count": 2147483648})"),
         "SCENE: [test.json] 'A'.count: expected a 32-bit integer, got 2147483648"},
        {"NumberForBoolean", probe_scene(R"({"flag": 1})"),
         "SCENE: [test.json] 'A'.flag: expected true or false, got 1"},
        {"NumberOutOfFloatRange", probe_scene(R"({"speed": 1e39})"),
         "SCENE: [test.json] 'A'.speed: expected a number, got 1e+39"},
        {"ShortVector", probe_scene(R"({"offset": [1, 2]})"),
         "SCENE: [test.json] 'A'.offset: expected [x, y, z], got [1,2]"},
        {"BadListElement", probe_scene(R"({"numbers": [1, "x"]})"),
         R"(SCENE: [test.json] 'A'.numbers: element 1: expected a 32-bit integer, got "x")"},
        {"MissingPath", probe_scene(R"({"target": "Nowhere/Thing"})"),
         "SCENE: [test.json] 'A'.target: no object 'Nowhere/Thing'"},
        {"RelativePathOutsideTemplate", probe_scene(R"({"target": "./B"})"),
         "SCENE: [test.json] 'A'.target: './B': paths starting with './' are for templates"},
        {"MissingComponent", probe_scene(R"({"receiver": "B"})"),
         "SCENE: [test.json] 'A'.receiver: 'B' has no TestReceiver"},
        {"NamedComponentMissing", probe_scene(R"({"receiver": "B#TestReceiver"})"),
         "SCENE: [test.json] 'A'.receiver: 'B' has no TestReceiver"},
        {"NamedComponentOfWrongType", probe_scene(R"({"receiver": "B#TestProbe"})"),
         "SCENE: [test.json] 'A'.receiver: 'B#TestProbe' is not a TestReceiver"},
        {"ListElementOfWrongType", probe_scene(R"({"receivers": ["R", null, "B#TestProbe"]})"),
         "SCENE: [test.json] 'A'.receivers: element 2: 'B#TestProbe' is not a TestReceiver"},
        {"UnknownTypeInReference", probe_scene(R"({"receiver": "R#Receiverr"})"),
         "SCENE: [test.json] 'A'.receiver: unknown component type 'Receiverr'"},
        {"BindingToUnknownMethod", probe_scene(R"({"on_use": [{"target": "R", "method": "Fly"}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 0: no component on 'R' has a method 'Fly'"},
        {"BindingTypeLacksMethod",
         probe_scene(R"({"on_use": [{"target": "R", "method": "Ping"}, {"target": "B#TestProbe", "method": "Ping"}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 1: TestProbe has no method 'Ping'"},
        {"BindingArgOfWrongKind", probe_scene(R"({"on_use": [{"target": "R", "method": "TakeInt", "arg": "three"}]})"),
         R"(SCENE: [test.json] 'A'.on_use: binding 0: TestReceiver.TakeInt: the method takes an integer, got "three")"},
        {"BindingArgForMethodWithout", probe_scene(R"({"on_use": [{"target": "R", "method": "Ping", "arg": 1}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 0: TestReceiver.Ping: the method takes no argument"},
        {"BindingArgNotPlain", probe_scene(R"({"on_use": [{"target": "R", "method": "TakeInt", "arg": [1]}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 0: \"arg\" must be true, false, a number or a string, got [1]"},
        {"BindingUnknownKey", probe_scene(R"({"on_use": [{"target": "R", "method": "Ping", "args": 1}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 0: unknown key 'args'"},
        {"BindingMissingTarget", probe_scene(R"({"on_use": [{"target": "Gone", "method": "Ping"}]})"),
         "SCENE: [test.json] 'A'.on_use: binding 0: no object 'Gone'"},
        {"BadJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "SCENE: [test.json]: parse error at line 2, column 16: syntax error while parsing object key - unexpected "
         "'}'; "
         "expected string literal"},
        {"NotAnObject", "[]", R"(SCENE: [test.json]: a scene file is a JSON object {"objects": [...]})"},
        {"UnknownTopLevelKey", R"({"objects": [], "object": []})", "SCENE: [test.json]: unknown key 'object'"},
        {"TooDeep", R"({"objects": )" + nested_arrays(300) + "}", "SCENE: [test.json]: nested deeper than 256 levels"},
        {"DuplicateTopLevelKey", R"({"objects": [], "objects": [{"name": "A"}]})",
         R"(SCENE: [test.json]: duplicate key "objects" in the top-level object)"},
        {"DuplicateObjectKey", R"({"objects": [{"name": "A"}, {"name": "B", "tag": "x", "name": "C"}]})",
         R"(SCENE: [test.json]: duplicate key "name" in /objects/1)"},
        {"DuplicateFieldDeepInside",
         R"({"objects": [{"name": "A", "children": [{"name": "K", "components": [{"type": "TestProbe",
             "fields": {"count": 1, "count": 2}}]}]}]})",
         R"(SCENE: [test.json]: duplicate key "count" in /objects/0/children/0/components/0/fields)"},
        {"DuplicateKeyWithSlashInPath", R"({"objects": [], "pad": {"a/b~": {"k": 1, "k": 2}}})",
         R"(SCENE: [test.json]: duplicate key "k" in /pad/a~1b~0)"},
        {"UnknownObjectKey", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
         "SCENE: [test.json] 'A': unknown key 'posiiton'"},
        {"UnknownComponentKey", R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "feilds": {}}]}]})",
         "SCENE: [test.json] 'A': TestProbe: unknown key 'feilds'"},
        {"MissingName", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"tag": "x"}]}]})",
         R"(SCENE: [test.json] 'A/(child 1)': an object entry needs a "name")"},
        {"NameWithSlash", R"({"objects": [{"name": "a/b"}]})",
         R"(SCENE: [test.json] '(object 0)': bad name "a/b": a name is not empty, not '.' or '..', and has no '/' or '#')"},
        {"BadTransform", R"({"objects": [{"name": "A", "rotation": [0, "90", 0]}]})",
         R"(SCENE: [test.json] 'A': "rotation" must be [x, y, z] in degrees, got [0,"90",0])"},
        {"BadActive", R"({"objects": [{"name": "A", "active": "yes"}]})",
         R"(SCENE: [test.json] 'A': "active" must be true or false, got "yes")"},
        {"TemplateCycle", R"({"objects": [{"template": "CycleA", "name": "X"}]})",
         "SCENE: [templates/CycleB.json] 'CA/CB/CycleA': template cycle: CycleA -> CycleB -> CycleA"},
        {"TemplateSelfCycle", R"({"objects": [{"template": "Selfish"}]})",
         "SCENE: [templates/Selfish.json] 'Me/Selfish': template cycle: Selfish -> Selfish"},
        {"TemplateNameWithPath", R"({"objects": [{"template": "../build", "name": "X"}]})",
         R"(SCENE: [test.json] 'X': bad template name "../build": use letters, digits, '_' and '-' only)"},
        {"TemplateFieldNameWithPath", probe_scene(R"({"prefab": "sub/Door"})"),
         R"(SCENE: [test.json] 'A'.prefab: bad template name "sub/Door": use letters, digits, '_' and '-' only)"},
        {"MissingTemplate", R"({"objects": [{"template": "Missing"}]})",
         "SCENE: [test.json] 'Missing': no template 'Missing': cannot read {dir}/templates/Missing.json"},
        {"TemplateWithBadJson", R"({"objects": [{"template": "Broken"}]})",
         "SCENE: [templates/Broken.json]: parse error at line 1, column 10: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"ErrorInsideTemplate", R"({"objects": [{"template": "BadField", "name": "Inst"}]})",
         R"(SCENE: [templates/BadField.json] 'Inst/Part'.count: expected a 32-bit integer, got "x")"},
        {"ErrorInTemplateOnlyNamedByAField", probe_scene(R"({"prefab": "BadField"})"),
         R"(SCENE: [templates/BadField.json] 'BF/Part'.count: expected a 32-bit integer, got "x")"},
        {"OverrideNamesUnknownField",
         R"({"objects": [{"template": "BadField", "name": "Inst", "children": [{"name": "Part", "components": [{"type": "TestProbe", "fields": {"count": 1, "size": 2}}]}]}]})",
         "SCENE: [test.json] 'Inst/Part'.size: TestProbe has no such field"},
    };
    return cases;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that SceneFileTest already has.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

// All five templates are written for every case, though few cases use them. A faulty template does
// no harm until a scene names it, so the other cases still get their own message.
TEST_P(BadSceneTest, FailsWithTheExactMessage) {
    // CycleA places CycleB, which places CycleA again. The fault is reported at the entry that
    // closes the ring, so the message names CycleB.json and the path 'CA/CB/CycleA' even though
    // the scene started from CycleA.
    write_template("CycleA", R"({"name": "CA", "children": [{"template": "CycleB"}]})");
    write_template("CycleB", R"({"name": "CB", "children": [{"template": "CycleA"}]})");
    write_template("Selfish", R"({"name": "Me", "children": [{"template": "Selfish"}]})");
    // The text stops after the colon and a blank, nine characters in, which is why the parser
    // reports column 10.
    write_template("Broken", R"({"name": )");
    // Three cases share this wrong "count". Placed as Inst, the path starts with the instance's
    // name; reached only through a prefab field, it starts with the template's own name, BF. In
    // the third the scene overrides "count" with a valid 1, and the error is then the scene's own
    // unknown field "size".
    write_template("BadField", R"({"name": "BF", "children": [
        {"name": "Part", "components": [{"type": "TestProbe", "fields": {"count": "x"}}]}]})");

    std::string expected = GetParam().expected;
    // The folder is known only at run time, so the table holds a placeholder, whose length is the
    // 5. Only its first occurrence is replaced, so a case may use it once.
    if (const auto at = expected.find("{dir}"); at != std::string::npos) expected.replace(at, 5, dir.str());
    EXPECT_FALSE(load(GetParam().text));
    // The whole string is compared, so extra text or a second message fails the case too.
    EXPECT_EQ(error, expected);
}

// The case name becomes the last part of the test's name, so names in the table must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SceneFile, BadSceneTest, ::testing::ValuesIn(bad_scenes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, OversizedTextIsRefusedBeforeParsing) {
    // 33u << 20 is 33 MiB of filler, one more than the limit. The quotes and braces are balanced,
    // so a syntax error cannot be the reason for the refusal.
    const std::string text = R"({"objects": [], "pad": ")" + std::string(33u << 20, 'x') + "\"}";
    EXPECT_FALSE(load(text));
    EXPECT_EQ(error, "SCENE: [test.json]: the file is larger than 32 MiB");
}

TEST_F(SceneFileTest, DeepObjectTreesAreRefusedNotOverflowed) {
    // Each template nests 61 levels and the next template under its deepest
    // object: deeper than one file may go, still refused cleanly.
    auto chain = [](int depth, const std::string& next) {
        // Every pass opens one child array and one object, and the last loop closes as many, so a
        // depth of 60 gives the root plus 60 descendants. The next template goes in between, while
        // the deepest object is still open.
        std::string text = R"({"name": "L")";
        for (int i = 0; i < depth; ++i) text += R"(, "children": [{"name": "L")";
        if (!next.empty()) text += R"(, "children": [{"template": ")" + next + "\"}]";
        for (int i = 0; i < depth; ++i) text += "}]";
        return text + "}";
    };
    // T0 to T5 form a chain, and T5 gets an empty name, which ends it. Without a limit the tree
    // would be 6 x 61 = 366 objects deep.
    for (int t = 0; t < 6; ++t)
        write_template("T" + std::to_string(t), chain(60, t < 5 ? "T" + std::to_string(t + 1) : ""));
    EXPECT_FALSE(load(R"({"objects": [{"template": "T0"}]})"));
    // T0 takes 61 levels; the 121st is in T1.
    const std::string head = "SCENE: [templates/T1.json] 'L/";
    // The limit is written out here, unlike in the next test. If it changes, this number must
    // follow, and perhaps the template in the head as well: T1 covers levels 62 to 122.
    const std::string tail = "': objects nested deeper than 120 levels";
    // Only the start and the end are compared, since the path between them repeats "L/" over a
    // hundred times.
    EXPECT_EQ(error.rfind(head, 0), 0u) << error;
    // This has to stop the test on failure: with a shorter error the unsigned subtraction below
    // would wrap round and substr would throw.
    ASSERT_GT(error.size(), tail.size());
    EXPECT_EQ(error.substr(error.size() - tail.size()), tail);
}

// One file may nest objects as deep as the limit says, the deepest with
// components and fields of its own; one more level is refused by that limit.
TEST_F(SceneFileTest, OneFileNestsObjectsToTheStatedLimit) {
    auto nested = [](int depth) {
        // The binding names R from the deepest object, which works because a plain path starts at
        // the scene's top level and not at the object that holds it.
        const std::string leaf = R"({"name": "L", "position": [0, 1, 0], "components": [{"type": "TestProbe",
            "fields": {"offset": [1, 2, 3], "on_use": [{"target": "R", "method": "Ping"}]}}]})";
        std::string text = R"({"objects": [{"name": "R", "components": [{"type": "TestReceiver"}]}, )";
        // Counting from 1 gives depth - 1 wrappers, and the leaf is the last level; nested(1) is
        // the leaf alone beside R.
        for (int i = 1; i < depth; ++i) text += R"({"name": "L", "children": [)";
        text += leaf;
        for (int i = 1; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    EXPECT_TRUE(load(nested(engine::scene_file::kMaxObjectDepth))) << error;
    // The tail check below makes sure that the object limit refuses this and not the limit on JSON
    // nesting. Each object level costs two JSON levels, so with a limit of 120 the 121st object is
    // at JSON level 243 and its binding at 248, still within 256.
    EXPECT_FALSE(load(nested(engine::scene_file::kMaxObjectDepth + 1)));
    const std::string tail = "': objects nested deeper than " + std::to_string(engine::scene_file::kMaxObjectDepth) + " levels";
    ASSERT_GT(error.size(), tail.size()) << error;
    EXPECT_EQ(error.substr(error.size() - tail.size()), tail) << error;
}

TEST_F(SceneFileTest, AFailedLoadNowKeepsThePreviousSceneAndRunsNothingOfTheBadOne) {
    dir.write("build.json",
              R"({"scenes": [{"name": "Good", "file": "good.json"}, {"name": "Bad", "file": "bad.json"}]})");
    dir.write("good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "TestHookCounter"}]}]})");
    // Hook counters come before the fault, so they exist when it is found.
    dir.write("bad.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "TestHookCounter"}]},
        {"name": "Late", "components": [{"type": "TestHookCounter"}, {"type": "TestProbe", "fields": {"target": "Gone"}}]}
    ]})");
    std::vector<SceneEntry> entries;
    // Fatal on failure, because the loads below go by index into this list: 0 is Good and 1 is
    // Bad.
    ASSERT_TRUE(load_build_list(dir.str(), entries, error)) << error;
    runtime.set_build_list(entries, scene_file_source(dir.str()));
    ASSERT_TRUE(runtime.load_now(0));
    // The started count is read only after a frame has run, and both counts must be 1 here for the
    // unchanged values further down to mean anything.
    runtime.run_frame(0.016);
    ASSERT_EQ(HookCounter::created, 1);
    ASSERT_EQ(HookCounter::started, 1);

    // Cleared so that the line searched for at the end can only come from the failed load.
    Log::clear();
    EXPECT_FALSE(runtime.load_now(1));
    EXPECT_EQ(runtime.scene()->name(), "Good");
    EXPECT_NE(runtime.find_object("Keeper"), nullptr);
    // Early is valid and precedes the fault, so finding it would mean that part of the bad scene
    // had been let in.
    EXPECT_EQ(runtime.find_object("Early"), nullptr);
    // One more frame gives any hook or removal left pending by the failed load the chance to run
    // before the counts are read again.
    runtime.run_frame(0.016);
    EXPECT_EQ(HookCounter::created, 1);
    EXPECT_EQ(HookCounter::started, 1);
    // Zero covers both sides: Keeper was not torn down, and the discarded counters of the bad
    // scene ran no destroy hook either.
    EXPECT_EQ(HookCounter::destroyed, 0);
    const auto& lines = Log::lines();
    const std::string expected = "CORE: cannot load scene 1: SCENE: [bad.json] 'Late'.target: no object 'Gone'";
    // The runtime puts its own prefix before the loader's message. Any position in the log will
    // do, so other lines may be logged around it.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == expected; }));
}

}  // namespace
}  // namespace content_test
