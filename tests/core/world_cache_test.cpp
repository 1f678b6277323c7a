// Objects keep their world transform until they or a parent move, and turn
// lazily: every read must give what working it out afresh gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using engine::Mat4;
using engine::Object;
using engine::Quat;
using engine::Vec3;

namespace {

// The world matrix worked out from the local transforms, with nothing kept.
Mat4 fresh_world(const Object* o) {
    const Mat4 local = glm::translate(Mat4(1.0f), o->local_position()) * glm::mat4_cast(o->local_rotation()) *
                       glm::scale(Mat4(1.0f), o->local_scale());
    return o->parent() ? fresh_world(o->parent()) * local : local;
}

Quat fresh_rotation(const Object* o) {
    return o->parent() ? fresh_rotation(o->parent()) * o->local_rotation() : o->local_rotation();
}

std::uint64_t fresh_version(const Object* o) {
    std::uint64_t v = 0;
    for (; o; o = o->parent()) v += o->transform_version();
    return v;
}

void expect_near(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

void expect_fresh(const Object* o, const std::string& what) {
    const Mat4 want = fresh_world(o);
    const Mat4 got = o->world_matrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << what << " matrix " << c << r;
    expect_near(o->position(), Vec3(want[3]), what + ": position");
    const Quat q = o->rotation(), wq = fresh_rotation(o);
    EXPECT_NEAR(std::abs(glm::dot(q, wq)), 1.0f, 1e-5f) << what << ": rotation";
    EXPECT_EQ(o->world_version(), fresh_version(o)) << what << ": version";
    // Back from world to local through the kept inverse.
    const Vec3 p{1.5f, -2.0f, 3.25f};
    expect_near(o->inverse_transform_point(o->transform_point(p)), p, what + ": inverse");
}

}  // namespace

// A chain read after each change, then changed again at every level: a
// stale middle object must not stop a later move of the top from reaching
// the bottom, and a read of the bottom must not leave the middle stale.
TEST_F(CoreTest, AKeptWorldTransformFollowsEveryMoveUpTheChain) {
    Object *top = nullptr, *mid = nullptr, *low = nullptr, *other = nullptr;
    start([&](engine::Scene& s) {
        top = s.create_object("Top");
        mid = s.create_object("Mid", top);
        low = s.create_object("Low", mid);
        other = s.create_object("Other");
    });
    mid->set_local_position({0, 1, 2});
    low->set_local_position({3, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"top moved", [&] { top->set_position({10, 0, 5}); }},
        {"top turned", [&] { top->set_yaw(90); }},
        {"mid scaled", [&] { mid->set_local_scale({2, 1, 0.5f}); }},
        {"mid turned, low read before top moves",
         [&] {
             mid->set_local_euler({10, 20, 30});
             (void)low->position();
             top->set_position({-4, 2, 1});
         }},
        {"only mid read, then top moved",
         [&] {
             (void)mid->position();
             top->set_local_scale({1, 3, 1});
         }},
        {"low set in world terms", [&] { low->set_position({7, 7, 7}); }},
        {"low put under another root", [&] { low->set_parent(other); }},
        {"that root moved", [&] { other->set_position({0, -5, 0}); }},
        {"low back under mid without keeping its place", [&] { low->set_parent(mid, false); }},
        {"low made a root", [&] { low->set_parent(nullptr, false); }},
    };
    for (const Step& step : steps) {
        step.change();
        for (const Object* o : {top, mid, low, other}) expect_fresh(o, std::string(step.what) + ", " + o->name());
    }
    expect_near(low->position(), low->local_position(), "a root's world position is its own");
}

// Turning lazily must give the very numbers turning at once gives, however
// the turns are read, mixed with other steps or overwritten.
TEST_F(CoreTest, LazyTurnsReadExactlyAsTurnsMadeAtOnce) {
    Object *lazy = nullptr, *eager = nullptr, *lazy_child = nullptr;
    start([&](engine::Scene& s) {
        lazy = s.create_object("Lazy");
        eager = s.create_object("Eager");
        lazy_child = s.create_object("Hub", lazy);
    });
    lazy_child->set_local_position({0, 0, 1});
    const Quat one = glm::angleAxis(glm::radians(1.0f), Vec3(1, 0, 0));
    const Quat other = glm::angleAxis(glm::radians(7.0f), Vec3(0, 1, 0));
    auto same = [](const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; };
    auto both = [&](const Quat& step, int times) {
        for (int i = 0; i < times; ++i) {
            lazy->turn_local(step);
            eager->set_local_rotation(eager->local_rotation() * step);
        }
    };
    both(one, 1000);
    EXPECT_TRUE(same(lazy->local_rotation(), eager->local_rotation())) << "a thousand turns, read once";
    both(one, 3);
    EXPECT_TRUE(same(lazy->rotation(), eager->rotation())) << "read through the world rotation";
    both(one, 5);
    both(other, 4);
    both(one, 2);
    EXPECT_TRUE(same(lazy->local_rotation(), eager->local_rotation())) << "steps of two sizes, in turn";
    both(one, 10);
    expect_fresh(lazy_child, "a child of a turned object");

    // Every turn counts as a change of the transform, read or not.
    const std::uint32_t before = lazy->transform_version();
    lazy->turn_local(one);
    lazy->turn_local(one);
    EXPECT_EQ(lazy->transform_version(), before + 2);

    // A rotation set afterwards wins over turns not yet worked out.
    lazy->turn_local(one);
    lazy->set_local_rotation(other);
    EXPECT_TRUE(same(lazy->local_rotation(), glm::normalize(other)));
}

// Setting a world position under a parent reads the parent's kept inverse
// straight when it is kept, and works it out first when it is not. Either
// way the local position must be, bit for bit, the product with the
// parent's inverse as worked out afresh: zeros of either sign, negatives,
// tiny and huge values and coordinates that are not finite, under a parent
// at the origin, one turned, one moved and moved back, and one turned again
// between rounds (its kept inverse gone stale).
TEST_F(CoreTest, SetPositionUnderAParentGivesTheInverseProductBitForBit) {
    Object* group = nullptr;
    Object* turned = nullptr;
    Object* back = nullptr;
    std::vector<Object*> kids;
    start([&](engine::Scene& s) {
        group = s.create_object("Group");
        turned = s.create_object("Turned");
        turned->set_position({2.5f, 0.0f, -1.0f});
        turned->set_euler({0.0f, 30.0f, 0.0f});
        back = s.create_object("Back");
        for (Object* parent : {group, turned, back}) kids.push_back(s.create_object("Kid", parent));
    });
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Vec3 cases[] = {
        {1.5f, -2.25f, 3.0f},  {0.0f, 0.0f, 0.0f},   {-0.0f, -0.0f, -0.0f}, {-0.0f, 5.0f, -7.0f},
        {4.0f, -0.0f, 0.0f},   {0.0f, -3.0f, -0.0f}, {tiny, -tiny, 0.0f},   {3e38f, -3e38f, 1e-30f},
        {inf, 1.0f, 2.0f},     {1.0f, -inf, 0.0f},   {0.0f, 0.0f, std::nanf("")},
    };
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            back->set_position({1.0f, 2.0f, 3.0f});
            (void)kids[2]->position();  // its parent worked out away from the origin
            back->set_position({0.0f, 0.0f, 0.0f});
        }
        for (const Vec3& p : cases)
            for (Object* kid : kids) {
                // The parent's inverse kept (read once), then a second write with it kept.
                const Vec3 want = kid->parent()->inverse_transform_point(p);
                kid->set_position(p);
                const Vec3 got = kid->local_position();
                EXPECT_EQ(std::memcmp(&got, &want, sizeof(Vec3)), 0)
                    << kid->parent()->name() << " at (" << p.x << ", " << p.y << ", " << p.z << ") round " << round
                    << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
            }
        if (round == 2) break;
        // The parents move (the kept inverse goes stale) between rounds.
        turned->set_euler({0.0f, 30.0f + 7.0f * static_cast<float>(round + 1), 0.0f});
    }
}
