/*
 * Finds the record parts of each level button once at start, then fills them from the store every
 * frame. The entries of parts_ keep the order of levelBtns, because on_frame derives the level
 * number from the position.
 */
#include "game/menu/PickDropLevelRecords.h"

#include <string>

#include "engine/core/Runtime.h"
#include "game/state/LevelRecord.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {

// A missing child or component gives an empty handle, which show passes over.
template <class T>
engine::CompRef<T> part(const engine::Object& record, const std::string& name) {
    engine::Object* o = record.find_child(name);
    return engine::CompRef<T>(o ? o->get<T>() : nullptr);
}

}  // namespace

// The buttons come from one template, so their parts are found once by name.
void PickDropLevelRecords::on_start() {
    // Without this a second start would append duplicates and shift the level numbers.
    parts_.clear();
    for (std::size_t i = 0; i < levelBtns.size(); ++i) {
        Parts p;
        engine::Object* button = levelBtns[i].get();
        engine::Object* record = button ? button->find_child("Record") : nullptr;
        if (!record) {
            faults_.element_fault(*this, &PickDropLevelRecords::levelBtns, i, "has no \"Record\" part");
        } else {
            p.record = record->ref();
            for (int s = 1; s <= kMaxStars; ++s)
                p.stars.push_back(part<engine::Image>(*record, "Star" + std::to_string(s)));
            p.best = part<engine::Text>(*record, "Best");
        }
        // Added even when the record is missing: without a placeholder for level 2, level 3's
        // button would show level 2's record.
        parts_.push_back(std::move(p));
    }
}

void PickDropLevelRecords::on_frame() {
    for (std::size_t i = 0; i < parts_.size(); ++i) show(parts_[i], static_cast<int>(i) + 1);
}

void PickDropLevelRecords::show(const Parts& parts, int level) const {
    engine::Object* record = parts.record.get();
    if (!record) return;
    const LevelResult saved =
        saved_record(runtime().store(), keys::pickdrop_best_time(level), keys::pickdrop_stars(level));
    // Stars or a time alone are enough: 2 stars with time 0 shows the stars and an empty time.
    const bool any = saved.best_stars > 0 || saved.best_time > 0.0f;
    record->set_active(any);
    if (!any) return;
    // With 2 saved stars, indices 0 and 1 light up and index 2 does not.
    for (std::size_t s = 0; s < parts.stars.size(); ++s)
        if (engine::Image* star = parts.stars[s].get())
            light_star(*star, static_cast<std::int32_t>(s) < saved.best_stars);
    if (engine::Text* best = parts.best.get()) best->text = saved.best_time > 0.0f ? clock_text(saved.best_time) : "";
}

void PickDropLevelRecords::describe(engine::Describer<PickDropLevelRecords>& d) {
    d.field("levelBtns", &PickDropLevelRecords::levelBtns);
}

}  // namespace game
