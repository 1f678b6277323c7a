// Where the game looks for its content, for an executable in each place it can be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentDir.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each table row places an executable in a folder tree and lists which folders hold a build.json.
// One parameterised test builds that tree in a temporary folder, then asks app::locate_content
// what it finds from there. A row expects either a folder with an empty error, or an empty folder
// with an error on a single line.
struct Layout {
    const char* name;
    const char* exe;                       // relative to the test folder
    std::vector<const char*> build_lists;  // folders that hold a build.json
    const char* found;                     // relative; nullptr when none is found
};

const std::vector<Layout>& layouts() {
    // The build-old row begins with the same letters as build, so comparing paths as plain strings
    // would wrongly take it for the build tree.
    static const std::vector<Layout> table = {
        {"next_to_the_exe", "game/busgame", {"game/scenes", "src/scenes"}, "game/scenes"},
        {"installed", "usr/bin/busgame", {"usr/share/busgame/scenes", "src/scenes"}, "usr/share/busgame/scenes"},
        {"build_tree_uses_the_sources", "build/app/busgame", {"src/scenes"}, "src/scenes"},
        {"deep_in_the_build_tree", "build/tests/x/test_app", {"src/scenes"}, "src/scenes"},
        {"elsewhere_never_uses_the_sources", "opt/busgame", {"src/scenes"}, nullptr},
        {"similar_name_is_not_the_build_tree", "build-old/app/busgame", {"src/scenes"}, nullptr},
        {"sources_without_build_list", "build/app/busgame", {}, nullptr},
    };
    return table;
}

class ContentPlaces : public ::testing::TestWithParam<Layout> {};

INSTANTIATE_TEST_SUITE_P(Layouts, ContentPlaces, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ContentPlaces, FindsTheContentItsPlaceAllows) {
    const Layout& layout = GetParam();
    testkit::TempDir dir("content");
    // Made for every row, so the row without build lists still has a source folder, and only the
    // missing build.json can rule it out.
    fs::create_directories(dir / "src" / "scenes");
    dir.write(layout.exe, "");
    for (const char* folder : layout.build_lists) dir.write(std::string(folder) + "/build.json", "[]");
    const auto found = app::locate_content(dir / layout.exe, dir / "build", dir / "src" / "scenes");
    if (layout.found) {
        // The expected path has its links resolved, because the temporary folder may itself be
        // reached through one and the comparison is by text.
        EXPECT_EQ(found.dir, fs::weakly_canonical(dir / layout.found).string());
        EXPECT_TRUE(found.error.empty());
    } else {
        EXPECT_TRUE(found.dir.empty()) << found.dir;
        EXPECT_THAT(found.error, ::testing::StartsWith("no content folder with a build.json (looked in "));
        EXPECT_EQ(found.error.find('\n'), std::string::npos);
    }
}

}  // namespace
