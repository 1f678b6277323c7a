/*
 * Checks the displays that show which levels are open, each of which has its own keys and its own
 * rule for what unlocks a level. The fixture puts them all on one object beside the menu, and its
 * helpers turn a list into the positions that are hidden, shown or usable. Lock lists begin at
 * level 2, so element i stands for level i + 2. Tests write keys while the menu is open and then
 * run a frame, except for the plain button list, which is set up once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/menu/BusParkingLevelUnlocker.h"
#include "game/menu/LevelSelectionScript.h"
#include "game/menu/ParkingLevelUnlocker.h"
#include "game/menu/PickDropLevelUnlocker.h"
#include "game/menu/levelUnlocsys.h"
#include "game/state/SavedKeys.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuTest;
namespace keys = game::keys;

// The five lock displays next to the menu, each with its own shown locks and labels.
class LockDisplays : public MenuTest {
protected:
    // Opens the menu with all the displays filled in. The lock and label lists are assigned anew,
    // but plain_buttons is appended to, so a test that opens twice must clear it in between.
    void open(std::size_t buttons = 5) {
        open_menu([this, buttons](engine::Scene& s) {
            engine::Object* lists = s.create_object("Lists");
            auto* pick = lists->add<game::PickDropLevelUnlocker>();
            // Nineteen locks cover levels 2 to 20. By the same count the 9 parking locks end at
            // level 10 and the 15 timed ones at level 16.
            pick_locks = objects(s, lists, "PickLock", 19, pick->lvlLocks);
            pick_labels = objects(s, lists, "PickLabel", 19, pick->lvltext);
            auto* parking = lists->add<game::ParkingLevelUnlocker>();
            parking_locks = objects(s, lists, "ParkLock", 9, parking->lvlLocks);
            // One label more than there are locks, because this list also holds level 1: label i
            // belongs to level i + 1, lock i to level i + 2.
            parking_labels = objects(s, lists, "ParkLabel", 10, parking->lvltext);
            timed = lists->add<game::BusParkingLevelUnlocker>();
            timed_locks = objects(s, lists, "TimedLock", 15, timed->lvlLocks);
            auto* seven = lists->add<game::levelUnlocsys>();
            // This display has one field per lock and no list, so the references are collected
            // here and then dealt out: refs[0] goes to Lock2 and refs[5] to Lock7.
            std::vector<engine::ObjectRef> refs;
            seven_locks = objects(s, lists, "SevenLock", 6, refs);
            engine::ObjectRef* fields[] = {&seven->Lock2, &seven->Lock3, &seven->Lock4,
                                           &seven->Lock5, &seven->Lock6, &seven->Lock7};
            for (std::size_t i = 0; i < 6; ++i) *fields[i] = refs[i];
            plain = lists->add<game::LevelSelectionScript>();
            for (std::size_t i = 0; i < buttons; ++i) {
                auto* b = s.create_object("Btn" + std::to_string(i), lists)->add<engine::Button>();
                plain->levelBtns.push_back(b);
                plain_buttons.push_back(b);
            }
        });
    }
    // Creates n children of the parent and appends their references to the display's own list. The
    // returned pointers are in the same order, so an index in a test is also the display's index,
    // provided that refs was empty.
    static std::vector<engine::Object*> objects(engine::Scene& s, engine::Object* parent, const std::string& name,
                                                std::size_t n, std::vector<engine::ObjectRef>& refs) {
        std::vector<engine::Object*> out;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(s.create_object(name + std::to_string(i), parent));
            refs.push_back(out.back()->ref());
        }
        return out;
    }
    // The positions come out in ascending order, so expected lists have to be written that way
    // too.
    static std::vector<std::size_t> hidden(const std::vector<engine::Object*>& list) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]->active_self()) out.push_back(i);
        return out;
    }
    static std::vector<std::size_t> shown_of(const std::vector<engine::Object*>& list) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->active_self()) out.push_back(i);
        return out;
    }
    static std::vector<std::size_t> usable(const std::vector<engine::Button*>& list) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->interactable) out.push_back(i);
        return out;
    }
    using Indices = std::vector<std::size_t>;

    // Filled by open. They point at objects of the scene that was opened last and are of no use
    // once it is replaced.
    std::vector<engine::Object*> pick_locks, pick_labels, parking_locks, parking_labels, timed_locks, seven_locks;
    game::BusParkingLevelUnlocker* timed = nullptr;
    game::LevelSelectionScript* plain = nullptr;
    std::vector<engine::Button*> plain_buttons;
};

TEST_F(LockDisplays, EmptyStoreLeavesEveryLockAndHidesTheLabelsOfLockedLevels) {
    open();
    EXPECT_EQ(hidden(pick_locks), Indices{});
    EXPECT_EQ(shown_of(pick_labels), Indices{});
    EXPECT_EQ(hidden(parking_locks), Indices{});
    // Level 1's parking label is not the display's to change.
    EXPECT_EQ(shown_of(parking_labels), Indices{0});
    EXPECT_EQ(hidden(timed_locks), Indices{});
    EXPECT_EQ(hidden(seven_locks), Indices{});
    // A missing index reads as 0, and the button at the saved index is included, so the first
    // level is usable.
    EXPECT_EQ(usable(plain_buttons), Indices{0});
}

// Level 2 is element 0 and level 20 is element 18. A saved 2 does not unlock level 5, and level 21
// lies past the end of the list and has to be ignored.
TEST_F(LockDisplays, PickAndDropDisplayFollowsKeysWrittenWhileTheMenuIsOpen) {
    open();
    store->set_int(keys::level_unlock(2), 1);
    store->set_int(keys::level_unlock(5), 2);
    store->set_int(keys::level_unlock(20), 1);
    store->set_int(keys::level_unlock(21), 1);
    // Writing a key changes nothing by itself; the display reads it in the next frame.
    EXPECT_EQ(hidden(pick_locks), Indices{});
    frames(1);
    EXPECT_EQ(hidden(pick_locks), (Indices{0, 18}));
    EXPECT_EQ(shown_of(pick_labels), (Indices{0, 18}));

    // A lock is never shown again, even by a display that finds its level locked.
    store->set_int(keys::level_unlock(2), 0);
    frames(1);
    EXPECT_EQ(hidden(pick_locks), (Indices{0, 18}));
    // A label follows its key both ways, unlike a lock: label 0 is hidden again while lock 0 stays
    // gone.
    EXPECT_EQ(shown_of(pick_labels), Indices{18});
}

TEST_F(LockDisplays, ParkingDisplayLabelsStartAtLevelOne) {
    open();
    // Both labels at index 0 are flipped by hand. The pick-and-drop display puts its own right, as
    // level 2 is locked there, while the parking display leaves label 0 hidden.
    pick_labels[0]->set_active(true);
    parking_labels[0]->set_active(false);
    store->set_int(keys::parking_level_unlock(2), 1);
    store->set_int(keys::parking_level_unlock(10), 1);
    store->set_int(keys::parking_level_unlock(11), 1);
    store->set_int(keys::parking_level_unlock(7), 2);
    frames(1);
    EXPECT_EQ(hidden(parking_locks), (Indices{0, 8}));
    // The shift between the two lists shows here: level 2 is lock 0 but label 1, and level 10 is
    // lock 8 but label 9.
    EXPECT_EQ(shown_of(parking_labels), (Indices{1, 9}));
    // The parking keys leave the pick-and-drop list alone, and the other way round.
    EXPECT_EQ(hidden(pick_locks), Indices{});
    EXPECT_EQ(shown_of(pick_labels), Indices{});
}

TEST_F(LockDisplays, TimedParkingDisplayHidesLocksAndCopiesTheMenusParkingLevel) {
    // Saved ahead of opening, since the copy is checked before the test runs a further frame.
    store->set_int(keys::level_no_parking, 6);
    open();
    EXPECT_EQ(timed->levelUnlocked, 6);
    store->set_int(keys::timed_parking_unlock(2), 1);
    // Level 3 stays locked because 2 is not 1. Level 4 does too, as the key saved for it belongs
    // to the pick-and-drop list.
    store->set_int(keys::timed_parking_unlock(3), 2);
    store->set_int(keys::timed_parking_unlock(16), 1);
    store->set_int(keys::level_unlock(4), 1);
    frames(1);
    EXPECT_EQ(hidden(timed_locks), (Indices{0, 14}));
}

// A lock goes only when the key of level n holds n. A 1 for level 4 and a 4 for level 5 therefore
// do nothing, although 1 is what the other lock lists want.
TEST_F(LockDisplays, SevenLevelDisplayWantsTheLevelNumberItself) {
    open();
    store->set_int(keys::unlock_level(3), 3);
    store->set_int(keys::unlock_level(4), 1);
    store->set_int(keys::unlock_level(5), 4);
    store->set_int(keys::unlock_level(7), 7);
    frames(1);
    // Lock2 is element 0: level 3 and level 7 lose their locks.
    EXPECT_EQ(hidden(seven_locks), (Indices{1, 5}));
    // With its own number saved, level 4 loses its lock in the next frame, so the keys are still
    // being read after the first unlock.
    store->set_int(keys::unlock_level(4), 4);
    frames(1);
    EXPECT_EQ(hidden(seven_locks), (Indices{1, 2, 5}));
}

// A saved index, empty for none, and the button positions that are usable after opening.
struct PlainCase {
    std::optional<std::int32_t> saved;
    std::vector<std::size_t> usable;
};

// The saved index counts from 0 and is included: 2 enables buttons 0, 1 and 2. A 40 stops at the
// five buttons there are, and -1 enables none, not even the first.
TEST_F(LockDisplays, PlainListEnablesTheButtonsUpToTheSavedIndexOnce) {
    const PlainCase rows[] = {
        {std::nullopt, {0}}, {0, {0}}, {2, {0, 1, 2}}, {4, {0, 1, 2, 3, 4}}, {40, {0, 1, 2, 3, 4}}, {-1, {}},
    };
    for (const PlainCase& row : rows) {
        SCOPED_TRACE(row.saved ? std::to_string(*row.saved) : "missing");
        store->clear_all();
        if (row.saved) store->set_int(keys::unlocked_level, *row.saved);
        open();
        EXPECT_EQ(plain->levelUnlocked, row.saved.value_or(0));
        EXPECT_EQ(usable(plain_buttons), row.usable);
        // Set up once: later saves and later frames change nothing.
        store->set_int(keys::unlocked_level, 3);
        // Switching the last button on by hand leaves a mark that a second set-up of the list
        // could wipe out.
        plain_buttons.back()->interactable = true;
        frames(3);
        // The expected list is the row plus the last position, unless it is there already: {0}
        // becomes {0, 4}, an empty list becomes {4}, and a full one stays as it is.
        Indices expected = row.usable;
        if (expected.empty() || expected.back() != plain_buttons.size() - 1)
            expected.push_back(plain_buttons.size() - 1);
        EXPECT_EQ(usable(plain_buttons), expected);
        // The next open appends its buttons, so those of the old scene have to go first.
        plain_buttons.clear();
    }
}

// Levels 2 to 5 are unlocked, but there are just two lock slots, the second of them unset, and one
// label. Level 2 is complete and has to work in spite of the gaps behind it.
TEST_F(LockDisplays, ShortListsAreReportedOnceAndTheRestStillWorks) {
    open_menu([](engine::Scene& s) {
        engine::Object* lists = s.create_object("Short");
        auto* pick = lists->add<game::PickDropLevelUnlocker>();
        pick->lvlLocks.push_back(s.create_object("Lock2", lists)->ref());
        pick->lvltext.push_back(s.create_object("Label2", lists)->ref());
        // This slot exists but refers to nothing, which is reported differently from a list that
        // is too short.
        pick->lvlLocks.push_back(engine::ObjectRef());
    });
    store->set_int(keys::level_unlock(2), 1);
    store->set_int(keys::level_unlock(3), 1);
    store->set_int(keys::level_unlock(4), 1);
    store->set_int(keys::level_unlock(5), 1);
    // The same gaps are met in each of these frames, so a count of 1 shows that repeats are held
    // back.
    frames(30);
    EXPECT_FALSE(runtime->find_object("Short/Lock2")->active_self());
    EXPECT_TRUE(runtime->find_object("Short/Label2")->active_self());
    EXPECT_EQ(log_count("MENU: PickDropLevelUnlocker 'Short'.lvlLocks[1]: is not set"), 1u);
    EXPECT_EQ(log_count("MENU: PickDropLevelUnlocker 'Short'.lvltext: has 1 elements; element 1 is needed"), 1u);
    EXPECT_EQ(log_count("MENU: PickDropLevelUnlocker 'Short'.lvlLocks: has 2 elements; element 2 is needed"), 1u);
    // The text stops before the element number and so matches any of them. The locks lack elements
    // 2 and 3 and the labels lack 1 to 3, yet each list is reported once, for its first gap.
    EXPECT_EQ(log_count("PickDropLevelUnlocker 'Short'.lvlLocks: has"), 1u);
    EXPECT_EQ(log_count("PickDropLevelUnlocker 'Short'.lvltext: has"), 1u);
}

}  // namespace
