/*
 * Fills the end panel's text lines and colours its stars from a run's result. The caller finds the
 * panel component through result_panel_of, then calls show once; show passes the star count on to
 * light_stars. Text references that are not set are skipped.
 */
#include "game/state/LevelResultPanel.h"

namespace game {

engine::CompRef<LevelResultPanel> result_panel_of(const engine::ObjectRef& panel) {
    engine::Object* o = panel.get();
    return engine::CompRef<LevelResultPanel>(o ? o->get<LevelResultPanel>() : nullptr);
}

namespace {

const engine::Vec3 kLit{1.0f, 0.78f, 0.15f};
const engine::Vec3 kUnlit{0.32f, 0.34f, 0.4f};

void set_text(const engine::CompRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace

// Both colour and alpha are written either way, so a star's earlier look never lingers.
void light_star(engine::Image& star, bool lit) {
    star.color = lit ? kLit : kUnlit;
    star.alpha = lit ? 1.0f : 0.55f;
}

void LevelResultPanel::show(std::int32_t level, const std::string& reason, const LevelResult* result) {
    if (level > 0) set_text(level_text, "Level " + std::to_string(level));
    // Written even when empty, so a completion clears the line.
    set_text(reason_text, reason);
    if (!result) {
        // A fail has no rating, so all stars are dimmed.
        light_stars(0);
        return;
    }
    set_text(time_text, "Time " + clock_text(result->time));
    set_text(best_text, result->new_best ? "New best!" : "Best " + clock_text(result->best_time));
    light_stars(result->stars);
}

void LevelResultPanel::light_stars(std::int32_t lit) {
    shown_stars = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Object* star = stars[i].get();
        auto* image = star ? star->get<engine::Image>() : nullptr;
        if (!image) continue;
        // Position decides, not the number of pictures found: with 3 earned and the second picture
        // missing, the first and third light and shown_stars is 2.
        const bool on = static_cast<std::int32_t>(i) < lit;
        light_star(*image, on);
        if (on) ++shown_stars;
    }
}

void LevelResultPanel::describe(engine::Describer<LevelResultPanel>& d) {
    using P = LevelResultPanel;
    d.field("level_text", &P::level_text);
    d.field("reason_text", &P::reason_text);
    d.field("time_text", &P::time_text);
    d.field("best_text", &P::best_text);
    d.field("stars", &P::stars);
    d.field("shown_stars", &P::shown_stars);
}

}  // namespace game
