/*
 * Checks lookups by tag, component type, type name and path against one small hierarchy, including
 * the order in which matches come back. The fixture builds that hierarchy before each test, with
 * the same tags on parents and children and one inactive branch under C. Tests then switch objects
 * on or off and repeat the lookups, so the expected names follow from the shape of the tree and
 * must change along with it.
 */
#include <gmock/gmock.h>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using coretest::Recorder;

namespace {
std::vector<std::string> names(const std::vector<engine::Object*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->name());
    return out;
}
}  // namespace

class FindTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Depth-first file order: A, A/A1, A/A2, B, B/B1, C (inactive), C/C1.
        start([](engine::Scene& s) {
            auto* a = s.create_object("A");
            a->set_tag("Player");
            auto* a1 = s.create_object("A1", a);
            a1->set_tag("Stop");
            s.create_object("A2", a)->set_tag("Player");
            auto* b = s.create_object("B");
            b->set_tag("Stop");
            s.create_object("B1", b)->set_tag("Player");
            auto* c = s.create_object("C");
            recorder(c, "c");
            auto* c1 = s.create_object("C1", c);
            c1->set_tag("Player");
            recorder(c1, "c1");
            // Only C's own flag is cleared. C1 keeps its flag on but is hidden through its parent,
            // so neither recorder is visible to a default find.
            c->set_active(false);
        });
    }
};

TEST_F(FindTest, TagFindsFirstActiveInSceneOrder) {
    EXPECT_EQ(runtime->find_with_tag("Player")->name(), "A");
    EXPECT_EQ(runtime->find_with_tag("Stop")->name(), "A1");
    // C1 also carries Player, but it sits under the inactive C, so B1 is the only match left.
    runtime->find_object("A")->set_active(false);
    // A's children are hidden with it.
    EXPECT_EQ(runtime->find_with_tag("Player")->name(), "B1");
    EXPECT_EQ(runtime->find_with_tag("Stop")->name(), "B");
    EXPECT_EQ(runtime->find_with_tag("player"), nullptr);  // tags are case-sensitive
}

TEST_F(FindTest, FindAllReturnsActiveObjectsInSceneOrder) {
    EXPECT_THAT(names(runtime->find_all_with_tag("Player")), ::testing::ElementsAre("A", "A2", "B1"));
    runtime->find_object("C")->set_active(true);
    EXPECT_THAT(names(runtime->find_all_with_tag("Player")), ::testing::ElementsAre("A", "A2", "B1", "C1"));
}

TEST_F(FindTest, TypeFindSkipsInactiveUnlessAsked) {
    EXPECT_EQ(runtime->find_component<Recorder>(), nullptr);
    Recorder* hidden = runtime->find_component<Recorder>(true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->label, "c");
    EXPECT_EQ(runtime->find_components<Recorder>(true).size(), 2u);
    // The string form knows the type as TestRecorder, not by its C++ name, and must yield the same
    // component as the typed find.
    EXPECT_EQ(runtime->find_component_by_type_name("TestRecorder", true), hidden);
    EXPECT_EQ(runtime->find_component_by_type_name("TestRecorder", false), nullptr);
    runtime->find_object("C")->set_active(true);
    EXPECT_EQ(runtime->find_component<Recorder>(), hidden);
}

TEST_F(FindTest, PathsResolveFromTheRoot) {
    EXPECT_EQ(runtime->find_object("B/B1")->name(), "B1");
    EXPECT_EQ(runtime->find_object("B/B1")->path(), "B/B1");
    EXPECT_EQ(runtime->find_object("B/Nope"), nullptr);
    // A trailing slash is not trimmed to mean B; the path gives null.
    EXPECT_EQ(runtime->find_object("B/"), nullptr);
    EXPECT_EQ(runtime->find_object(""), nullptr);
}
