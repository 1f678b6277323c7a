// The build list and the file-backed scene source.
#include <gtest/gtest.h>

#include "tests/content/SceneTestKit.h"

namespace content_test {
namespace {

// The position in the list is the scene's index, so the order must survive loading. File paths
// come back as written, without the content folder in front.
TEST_F(SceneFileTest, BuildListKeepsIndexOrder) {
    dir.write("build.json", R"({"scenes": [
        {"name": "Loading", "file": "loading.json"},
        {"name": "MainMenu", "file": "menus/main.json"}
    ]})");
    std::vector<SceneEntry> entries;
    ASSERT_TRUE(load_build_list(dir.str(), entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Loading");
    EXPECT_EQ(entries[0].file, "loading.json");
    EXPECT_EQ(entries[1].name, "MainMenu");
    EXPECT_EQ(entries[1].file, "menus/main.json");
}

// The expected text may contain {dir}, because the parameters are created before a test has its
// temporary folder.
struct BadList {
    const char* name;
    const char* text;  // nullptr: no build.json at all
    std::string expected;
};
// googletest finds this by argument type, so it must stay in the namespace of BadList. It shows
// the case name in place of a dump of the struct's bytes.
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds parameters to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class BadBuildListTest : public SceneFileTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(BadBuildListTest, IsRefusedWithAMessageNamingTheFile) {
    if (GetParam().text) dir.write("build.json", GetParam().text);
    std::string expected = GetParam().expected;
    // The 5 is the length of "{dir}". One replacement is enough, as no expected message contains
    // it more than once.
    if (const auto at = expected.find("{dir}"); at != std::string::npos) expected.replace(at, 5, dir.str());
    // The list starts with one entry so that a failed load which cleared or extended it would be
    // noticed. In the DuplicateName case, for example, the first scene is valid and must still not
    // be added.
    std::vector<SceneEntry> entries{{"Kept", "kept.json"}};
    EXPECT_FALSE(load_build_list(dir.str(), entries, error));
    EXPECT_EQ(error, expected);
    ASSERT_EQ(entries.size(), 1u) << "the output is left alone on failure";
}

// Messages are compared in full, so any change of wording in the loader must be made here too. The
// last argument turns each case name into part of the test name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, BadBuildListTest,
    ::testing::Values(
        BadList{"Missing", nullptr, "SCENE: [build.json]: cannot read {dir}/build.json"},
        BadList{"BadJson", R"({"scenes": [)",
                "SCENE: [build.json]: parse error at line 1, column 13: syntax error while parsing value - "
                "unexpected end of input; expected '[', '{', or a literal"},
        BadList{"WrongShape", R"({"scenes": {}})",
                R"(SCENE: [build.json]: expected {"scenes": [{"name": ..., "file": ...}, ...]})"},
        BadList{"Empty", R"({"scenes": []})", "SCENE: [build.json]: the build list has no scenes"},
        BadList{"DuplicateName", R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
                "SCENE: [build.json] scenes[1]: scene name 'A' is used twice"},
        BadList{"AbsoluteFile", R"({"scenes": [{"name": "A", "file": "/etc/passwd"}]})",
                "SCENE: [build.json] scenes[0]: file '/etc/passwd' must be a relative path inside the content folder"},
        BadList{"ParentFile", R"({"scenes": [{"name": "A", "file": "levels/../../x.json"}]})",
                "SCENE: [build.json] scenes[0]: file 'levels/../../x.json' must be a relative path inside the content "
                "folder"},
        BadList{"EmptyName", R"({"scenes": [{"name": "", "file": "a.json"}]})",
                R"(SCENE: [build.json] scenes[0]: "name" must be a non-empty string)"},
        BadList{"MissingFile", R"({"scenes": [{"name": "A"}]})",
                R"(SCENE: [build.json] scenes[0]: "file" must be a string)"},
        BadList{"UnknownKey", R"({"scenes": [{"name": "A", "file": "a.json", "index": 0}]})",
                "SCENE: [build.json] scenes[0]: unknown key 'index'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, SceneSourceReadsTheEntrysFileAndNamesItInErrors) {
    // The text "x" in an integer field makes this scene fail on its content, while the file itself
    // can be read and parsed.
    dir.write("levels/one.json",
              R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "fields": {"count": "x"}}]}]})");
    dir.write("levels/two.json", R"({"objects": [{"name": "Two"}]})");
    const SceneSource source = scene_file_source(dir.str());

    ASSERT_TRUE(source(*scene, SceneEntry{"Two", "levels/two.json"}, error)) << error;
    EXPECT_NE(scene->find("Two"), nullptr);

    // The failing loads get scenes of their own, so nothing from the successful load is mixed in.
    Scene other(&runtime, "One", 1);
    EXPECT_FALSE(source(other, SceneEntry{"One", "levels/one.json"}, error));
    // The message names the file by its path in the build entry, without the content folder; the
    // full path appears when the file cannot be read.
    EXPECT_EQ(error, R"(SCENE: [levels/one.json] 'A'.count: expected a 32-bit integer, got "x")");

    Scene missing(&runtime, "Gone", 2);
    EXPECT_FALSE(source(missing, SceneEntry{"Gone", "gone.json"}, error));
    EXPECT_EQ(error, "SCENE: [gone.json]: cannot read " + dir.str() + "/gone.json");

    // The path is judged before the file is opened: the error speaks of the path and not of a file
    // that cannot be read.
    EXPECT_FALSE(source(missing, SceneEntry{"Out", "../two.json"}, error));
    EXPECT_EQ(error, "SCENE: [../two.json]: not a relative path inside the content folder");
}

}  // namespace
}  // namespace content_test
