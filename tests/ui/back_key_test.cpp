// The back key taps the first of its buttons a player could tap, and falls
// back to loading a scene only when it names one.
#include <gtest/gtest.h>

#include "engine/input/BackKey.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::BackKey;
using engine::Button;
using engine::Object;
using uitest::UiTest;

class BackKeyTest : public UiTest {
protected:
    // Canvas with Hidden (inactive), Locked (not interactable), Off (button
    // disabled) and Close; each counts its clicks.
    void build(const std::string& fallback) {
        // The first builder becomes scene S0 and the second S1, the name a test passes to reach
        // the other scene. The fallback text is captured by value because the builder is stored
        // beyond this call.
        start({[this, fallback](engine::Scene& s) {
                   Object* c = uitest::canvas(s);
                   for (const char* name : {"Hidden", "Locked", "Off", "Close"}) {
                       auto* b = uitest::ui(s, name, c, {})->add<Button>();
                       b->on_click.add_listener(
                           [this, n = std::string(name)](const engine::Value&) { clicks.push_back(n); });
                   }
                   s.find("Canvas/Hidden")->set_active(false);
                   s.find("Canvas/Locked")->get<Button>()->interactable = false;
                   s.find("Canvas/Off")->get<Button>()->set_enabled(false);
                   auto* key = s.create_object("Back")->add<BackKey>();
                   // Close comes last, so reaching it means passing over three buttons that are
                   // unusable for three different reasons.
                   for (const char* path : {"Canvas/Hidden", "Canvas/Locked", "Canvas/Off", "Canvas/Close"})
                       key->buttons.push_back(s.find(path)->ref());
                   key->fallback_scene = fallback;
               },
               [](engine::Scene& s) { s.create_object("Other"); }});
    }
    // Lives in the fixture, so the record survives a change of scene.
    std::vector<std::string> clicks;
};

TEST_F(BackKeyTest, EscapeTapsTheFirstButtonAPlayerCouldTap) {
    build("");
    input().feed_key("escape", true);
    frames();
    input().feed_key("escape", false);
    // The extra frames after the release would reveal a second click from the key going up.
    frames(3);
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"}) << "one tap per press, skipping what cannot be tapped";

    find("Canvas/Close")->set_active(false);
    EXPECT_FALSE(find("Back")->get<BackKey>()->press());
    // Gives a scene change time to show before the name is checked.
    frames();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(runtime->scene()->name(), "S0") << "no fallback: nothing happens";
}

TEST_F(BackKeyTest, WithNoButtonToTapItLoadsTheFallbackScene) {
    build("S1");
    find("Canvas/Close")->set_active(false);
    // press reports that it acted although no button was clicked; the new scene is checked after
    // the next frame.
    EXPECT_TRUE(find("Back")->get<BackKey>()->press());
    frames();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(runtime->scene()->name(), "S1");
}

}  // namespace
