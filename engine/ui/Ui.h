#pragma once
// The user-interface elements the game's components read and drive. They
// work headless; the renderer draws them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Event.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class Registry;

class Text : public Component {
public:
    std::string text;
    std::int32_t font_size = 24;
    Vec3 color{1.0f, 1.0f, 1.0f};

    static void describe(Describer<Text>& d);
};

// An image; fill_amount (0..1) crops it for bars and timers.
class Image : public Component {
public:
    float fill_amount = 1.0f;
    Vec3 color{1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    std::string picture;  // name of a generated texture, or empty for a plain colour
    // Takes presses (hit testing), for controls that are only an image.
    bool raycast_target = false;

    void set_fill_amount(float amount);
    static void describe(Describer<Image>& d);
};

// An image showing a window of its texture (u, v, width, height in 0..1).
class RawImage : public Component {
public:
    std::string picture;
    float u = 0.0f, v = 0.0f, width = 1.0f, height = 1.0f;
    Vec3 color{1.0f, 1.0f, 1.0f};

    static void describe(Describer<RawImage>& d);
};

class Button : public Component {
public:
    bool interactable = true;
    Event on_click;

    bool pressed() const { return pressed_; }
    // A press and release as a player makes them; false when the button is
    // hidden, disabled or not interactable.
    bool can_use() const { return interactable && active_and_enabled(); }
    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_disable() override { pressed_ = false; }
    static void describe(Describer<Button>& d);

private:
    bool pressed_ = false;
};

// Tells whoever listens that a button was clicked (a click sound, a buzz),
// so the ui itself needs to know nothing of them. One per runtime.
class ButtonClicks {
public:
    using Listener = std::function<void(Button&)>;
    static ButtonClicks& of(Runtime& runtime);

    // Listeners hear every click in the order they came; the number is for forget().
    std::uint32_t listen(Listener listener);
    void forget(std::uint32_t id);
    // Before the button's own handlers run, which may end the scene.
    void clicked(Button& button);

private:
    std::vector<std::pair<std::uint32_t, Listener>> listeners_;
    std::uint32_t next_ = 1;
};

class Slider : public Component {
public:
    float value = 0.0f;
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    bool interactable = true;
    Event on_value_changed;  // fired with the new value

    // Clamps to the range; fires the event when the value changes.
    void set_value(float v);
    void set_value_without_notify(float v);
    bool can_use() const { return interactable && active_and_enabled(); }
    static void describe(Describer<Slider>& d);

private:
    float clamp_value(float v) const;
};

// Registers the engine's own component types.
void register_ui_components(Registry& r);

}  // namespace engine
