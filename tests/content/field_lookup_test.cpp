// Finding a field's reflected name from its member, so that messages name
// fields as scene files do without repeating the names as strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace {

// `where` starts with a handle whose own first member sits at the same
// address; `spare` is not described at all; `shared` is class-wide.
class Gauge : public engine::Component {
public:
    engine::ObjectRef where;
    float level = 0.0f;
    std::int32_t count = 0;
    bool on = false;
    std::int32_t spare = 0;
    static std::int32_t shared;

    static void describe(engine::Describer<Gauge>& d) {
        d.field("where", &Gauge::where);
        d.field("fillLevel", &Gauge::level);
        d.field("count", &Gauge::count);
        d.field("on", &Gauge::on);
        d.field("shared", &Gauge::shared);
    }
};
std::int32_t Gauge::shared = 0;

class FieldLookup : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Describer<Gauge> d(info);
        Gauge::describe(d);
    }
    engine::TypeInfo info;
    Gauge gauge;
};

TEST_F(FieldLookup, EachMemberFindsItsOwnReflectedName) {
    const engine::FieldInfo* level = engine::field_of(info, gauge, &Gauge::level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "fillLevel") << "the described name, not the member's";
    EXPECT_EQ(engine::field_of(info, gauge, &Gauge::where)->name, "where");
    EXPECT_EQ(engine::field_of(info, gauge, &Gauge::count)->name, "count");
    EXPECT_EQ(engine::field_of(info, gauge, &Gauge::on)->name, "on");
}

TEST_F(FieldLookup, AnUndescribedMemberFindsNothing) {
    EXPECT_EQ(engine::field_of(info, gauge, &Gauge::spare), nullptr);
    EXPECT_EQ(engine::reflected_field_name(gauge, &Gauge::spare), "");
}

TEST_F(FieldLookup, TheLookupGoesByPlaceInThisComponentAndByType) {
    Gauge other;
    const engine::FieldInfo* f = engine::field_of(info, other, &Gauge::count);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "count");
    // Same address as `where`, another type: not that field.
    const auto* first_word = reinterpret_cast<const std::uint32_t*>(&gauge.where);
    EXPECT_EQ(info.field_at(gauge, first_word, typeid(std::uint32_t)), nullptr);
    EXPECT_EQ(info.field_at(gauge, &gauge.where, typeid(engine::ObjectRef))->name, "where");
    // Another component's field is not this component's.
    EXPECT_EQ(info.field_at(gauge, &other.count, typeid(std::int32_t)), nullptr);
}

TEST_F(FieldLookup, AClassWideFieldIsFoundByItsAddress) {
    const engine::FieldInfo* f = info.field_at(gauge, &Gauge::shared, typeid(std::int32_t));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "shared");
}

TEST_F(FieldLookup, AnUnregisteredComponentIsNamedFromItsOwnDescription) {
    ASSERT_EQ(gauge.type(), nullptr);
    EXPECT_EQ(engine::reflected_field_name(gauge, &Gauge::level), "fillLevel");
    EXPECT_EQ(engine::reflected_field_name(gauge, &Gauge::where), "where");
}

}  // namespace
