// The configuration-fault reporter: the scene loader's message shape, the
// field named from its reflected description, each fault logged once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

// Its reflected names differ from the member names, so a message that
// spelled the member would be caught.
class Dashboard : public engine::Component {
public:
    engine::ObjectRef panel;
    engine::CompRef<engine::Text> label;
    std::vector<engine::ObjectRef> lamps;
    std::int32_t gear = 0;

    // Ties each member to the name used in scene files. The tests pass member pointers, and the
    // expected messages show the names given here.
    static void describe(engine::Describer<Dashboard>& d) {
        d.field("mainPanel", &Dashboard::panel);
        d.field("labelText", &Dashboard::label);
        d.field("lampList", &Dashboard::lamps);
        d.field("gearNo", &Dashboard::gear);
    }
    // The text becomes the prefix of this component's messages. The record of what was already
    // reported lives here too, one for each component.
    game::ConfigFaults faults{"DASH"};
};

// Builds a Dashboard at 'Cab/Dash' whose panel and label are unset and whose lamp list holds one
// good reference and one empty one. Tests then break or mend single fields and compare the
// complete list of warnings.
class ConfigFaultsTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        scenes({{"Cab", [this](engine::Scene& scene) {
                     engine::Object* cab = scene.create_object("Cab");
                     lamp = scene.create_object("Lamp", cab);
                     // Starts hidden, so a show call that works can be seen by the lamp becoming
                     // active.
                     lamp->set_active(false);
                     dash = scene.create_object("Dash", cab)->add<Dashboard>();
                     dash->lamps = {lamp->ref(), engine::ObjectRef()};
                 }}});
        ASSERT_TRUE(runtime->load_now(0));
        // The log is not part of the fixture, so lines left from setup or earlier tests would
        // spoil the exact comparisons.
        engine::Log::clear();
    }
    // Keeps the order of logging, so the comparisons check the sequence of faults as well as their
    // text.
    static std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::lines())
            if (line.level == engine::LogLevel::warning) out.push_back(line.text);
        return out;
    }
    // Both pointers are filled by the scene builder during load_now() and belong to the scene.
    Dashboard* dash = nullptr;
    engine::Object* lamp = nullptr;
};

TEST_F(ConfigFaultsTest, AnUnsetReferenceIsNamedAsTheSceneFileNamesItAndLoggedOnce) {
    // Repeats the calls as a component would from frame to frame. Nine calls leave two warnings:
    // show() meets the same unset panel that object() has already reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dash->faults.object(*dash, &Dashboard::panel), nullptr);
        EXPECT_EQ(dash->faults.component(*dash, &Dashboard::label), nullptr);
        dash->faults.show(*dash, &Dashboard::panel, true);
    }
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: Dashboard 'Cab/Dash'.mainPanel: is not set",
                                                    "DASH: Dashboard 'Cab/Dash'.labelText: is not set"}));
}

TEST_F(ConfigFaultsTest, ASetReferenceIsUsedAndNothingIsLogged) {
    dash->panel = lamp->ref();
    EXPECT_EQ(dash->faults.object(*dash, &Dashboard::panel), lamp);
    dash->faults.show(*dash, &Dashboard::panel, true);
    EXPECT_TRUE(lamp->active());
    EXPECT_TRUE(warnings().empty());
    // Successful lookups leave no trace, so any() stays false until a fault is recorded.
    EXPECT_FALSE(dash->faults.any());
}

TEST_F(ConfigFaultsTest, ListElementsAreCheckedForLengthAndForBeingSet) {
    dash->faults.show_element(*dash, &Dashboard::lamps, 0, true);
    EXPECT_TRUE(lamp->active());
    // Twelve calls make two warnings. Element 1 exists but is unset and is reported by its index;
    // 2, 3 and 4 lie past the end and share one fault, worded with the first index asked for.
    for (int frame = 0; frame < 3; ++frame)
        for (std::size_t i = 1; i < 5; ++i) dash->faults.show_element(*dash, &Dashboard::lamps, i, true);
    // A short list is one fault, however many elements it misses.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: Dashboard 'Cab/Dash'.lampList[1]: is not set",
                                                    "DASH: Dashboard 'Cab/Dash'.lampList: has 2 elements; element "
                                                    "2 is needed"}));
}

TEST_F(ConfigFaultsTest, AFieldIsReportedOnceWhateverTheProblemWhileOtherFieldsStillReport) {
    dash->faults.field(*dash, &Dashboard::gear, "saved 9 is past the last gear");
    // The text differs, but `gear` has been reported already, so "saved 12" is not logged. Values
    // that change from frame to frame therefore cannot flood the log.
    dash->faults.field(*dash, &Dashboard::gear, "saved 12 is past the last gear");
    dash->faults.missing(*dash, &Dashboard::panel);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: Dashboard 'Cab/Dash'.gearNo: saved 9 is past the last gear",
                                                    "DASH: Dashboard 'Cab/Dash'.mainPanel: is not set"}));
    // any() covers faults given as free text as well as unset references.
    EXPECT_TRUE(dash->faults.any());
}

// With no field to go by, the text itself decides what counts as a repeat: the second "no Engine"
// is dropped while "no Horn" is logged.
TEST_F(ConfigFaultsTest, SceneFaultsNameNoFieldAndAreLoggedOncePerText) {
    dash->faults.scene(*dash, "no Engine in the scene");
    dash->faults.scene(*dash, "no Engine in the scene");
    dash->faults.scene(*dash, "no Horn in the scene");
    // A field and a scene text of the same words are different faults.
    dash->faults.scene(*dash, "mainPanel");
    dash->faults.missing(*dash, &Dashboard::panel);
    // Scene faults put the colon straight after the object's path, where field faults have a dot
    // and the field's name.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: Dashboard 'Cab/Dash': no Engine in the scene",
                                                    "DASH: Dashboard 'Cab/Dash': no Horn in the scene",
                                                    "DASH: Dashboard 'Cab/Dash': mainPanel",
                                                    "DASH: Dashboard 'Cab/Dash'.mainPanel: is not set"}));
}

TEST_F(ConfigFaultsTest, EachComponentReportsItsOwnFaults) {
    // Added to the parent object, so the two messages differ in path: 'Cab' against 'Cab/Dash'.
    // Reporting the same field on one component must not silence the other.
    auto* second = runtime->find_object("Cab")->add<Dashboard>();
    dash->faults.missing(*dash, &Dashboard::panel);
    second->faults.missing(*second, &Dashboard::panel);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: Dashboard 'Cab/Dash'.mainPanel: is not set",
                                                    "DASH: Dashboard 'Cab'.mainPanel: is not set"}));
}

// A registered type is named by its registered name, and its fields by the registry's description.
class RegisteredDashboard : public engine::Component {
public:
    engine::ObjectRef panel;
    static void describe(engine::Describer<RegisteredDashboard>& d) {
        d.field("cabPanel", &RegisteredDashboard::panel);
    }
    game::ConfigFaults faults{"DASH"};
};

TEST_F(ConfigFaultsTest, ARegisteredTypeIsNamedFromTheRegistry) {
    // Registered before the component is added, so that the new component can be given its type.
    engine::Registry::of(*runtime).add<RegisteredDashboard>("CabDashboard");
    auto* registered = runtime->find_object("Cab")->add<RegisteredDashboard>();
    // The name in the message depends on this type. Dashboard is not registered by these tests,
    // and its messages carry the class name instead.
    ASSERT_NE(registered->type(), nullptr);
    registered->faults.missing(*registered, &RegisteredDashboard::panel);
    // Shows "CabDashboard", the registered name, and not the class name RegisteredDashboard.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"DASH: CabDashboard 'Cab'.cabPanel: is not set"}));
}

}  // namespace
