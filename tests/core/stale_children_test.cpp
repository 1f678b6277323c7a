// An object moved again before anyone read its children does not visit
// them: they are stale still. Whatever is read, whenever, must be what a
// twin whose every object is read after every move gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/core/CoreFixture.h"

namespace {

using engine::Object;
using engine::Vec3;

struct Tree {
    Object* root = nullptr;
    Object* a = nullptr;   // child of root
    Object* b = nullptr;   // child of root
    Object* a1 = nullptr;  // child of a
    std::vector<Object*> all() const { return {root, a, b, a1}; }
};

class StaleChildrenTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        start([this](engine::Scene& s) {
            lazy = build(s, "Lazy");
            eager = build(s, "Eager");
        });
    }
    static Tree build(engine::Scene& s, const std::string& name) {
        Tree t;
        t.root = s.create_object(name);
        t.a = s.create_object("A", t.root);
        t.b = s.create_object("B", t.root);
        t.a1 = s.create_object("A1", t.a);
        t.a->set_local_position({1, 0, 0});
        t.b->set_local_position({0, 0, 2});
        t.a1->set_local_position({0, 3, 0});
        t.a->set_local_rotation(engine::rotation_from_euler({0, 30, 0}));
        return t;
    }
    static void read_all(const Tree& t) {
        for (Object* o : t.all()) (void)o->position();
    }
    static bool same(const Vec3& x, const Vec3& y) { return std::memcmp(&x, &y, sizeof(Vec3)) == 0; }

    Tree lazy, eager;
};

TEST_F(StaleChildrenTest, ReadsAtAnyMomentMatchATwinReadAfterEveryMove) {
    // Each step moves something in both trees, then reads one object of the lazy one.
    struct Step {
        const char* what;
        void (*move)(const Tree&, float);
        Object* Tree::*read;
    };
    const std::vector<Step> steps = {
        {"root moved, grandchild read", [](const Tree& t, float k) { t.root->set_position({k, 0, 0}); }, &Tree::a1},
        {"root moved, child read", [](const Tree& t, float k) { t.root->set_position({k, k, 0}); }, &Tree::a},
        {"root moved, nothing under it read", [](const Tree& t, float k) { t.root->set_position({0, k, 1}); },
         &Tree::root},
        {"root turned, other child read",
         [](const Tree& t, float k) { t.root->set_rotation(engine::rotation_from_euler({0, 10 * k, 0})); }, &Tree::b},
        {"child moved, root read", [](const Tree& t, float k) { t.a->set_local_position({k, 0, 0}); }, &Tree::root},
        {"root moved, grandchild read", [](const Tree& t, float k) { t.root->set_position({k, 2, 0}); }, &Tree::a1},
        {"grandchild moved, child read", [](const Tree& t, float k) { t.a1->set_local_position({0, k, 0}); },
         &Tree::a},
        {"root moved twice unread", [](const Tree& t, float k) { t.root->translate({k, 0, 0}); }, &Tree::root},
    };
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const float k = 0.5f + static_cast<float>(round * 10 + static_cast<int>(i));
            steps[i].move(lazy, k);
            steps[i].move(eager, k);
            read_all(eager);
            (void)(lazy.*(steps[i].read))->position();
            // Every fourth step, everything of the lazy tree is compared.
            if (i % 4 != 3) continue;
            const auto l = lazy.all(), e = eager.all();
            for (std::size_t j = 0; j < l.size(); ++j)
                EXPECT_TRUE(same(l[j]->position(), e[j]->position())) << steps[i].what << ", " << l[j]->path();
        }
    // And at the end, each read alone, deepest first.
    const auto l = lazy.all(), e = eager.all();
    for (std::size_t j = l.size(); j-- > 0;) EXPECT_TRUE(same(l[j]->position(), e[j]->position())) << l[j]->path();
}

TEST_F(StaleChildrenTest, AChildMovedToAnotherParentIsWorkedOutThere) {
    read_all(lazy);
    lazy.root->set_position({5, 0, 0});  // a, b, a1 stale; the root knows it
    lazy.a1->set_parent(lazy.b, false);  // a1 joins b, keeping its local place
    lazy.root->set_position({7, 0, 0});
    EXPECT_EQ(lazy.a1->position(), lazy.b->position() + Vec3(0, 3, 0));
    lazy.b->set_local_position({0, 0, 4});
    EXPECT_EQ(lazy.a1->position(), Vec3(7, 3, 4));
}

}  // namespace
