/*
 * Drives the garage of the menu by calling its handlers and compares the screen with the store. A
 * test seeds saved keys, opens the menu and then the garage, browses, buys or selects, and checks
 * which bus, details panel and buttons are up. Lock states are worked out again in every frame, so
 * most steps are followed by frames(1) before the full check. Tests that work through a table of
 * rows clear the store and reopen the menu for each row, so that no row inherits the state of the
 * one before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/state/SavedKeys.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::kPrices;
using menutest::MenuTest;
namespace keys = game::keys;

// Adds garage helpers to the menu fixture. Buses and panels are compared as whole vectors, so a
// second bus left on screen fails a test just as an absent one does.
class Garage : public MenuTest {
protected:
    // Opens the menu and goes to the garage; the pane starts with its panel.
    void open_garage() {
        open_menu();
        m.menu->OnClickGarageBtn();
        // One frame passes so that the lock states are settled before a test looks at the buttons.
        frames(1);
    }
    std::vector<bool> buses_shown() const {
        std::vector<bool> out;
        for (engine::Object* bus : m.buses) out.push_back(bus->active_self());
        return out;
    }
    std::vector<bool> details_shown() const {
        std::vector<bool> out;
        for (engine::Object* panel : m.details) out.push_back(panel->active_self());
        return out;
    }
    // The bus on show, its details panel and which of buy or play is shown.
    void expect_on_show(std::int32_t index, bool locked) {
        // With three buses and index 1 this becomes {false, true, false}, and both lists have to
        // equal it.
        std::vector<bool> only(m.buses.size(), false);
        only[static_cast<std::size_t>(index)] = true;
        EXPECT_EQ(m.pane->currentIndex, index);
        EXPECT_EQ(buses_shown(), only);
        EXPECT_EQ(details_shown(), only);
        // One flag decides both buttons, so having both up or neither up fails.
        EXPECT_EQ(shown("BuyBtn"), locked);
        EXPECT_EQ(shown("PlayBtn"), !locked);
    }
};

TEST_F(Garage, EmptyStoreOpensOnTheFirstBusWithThePlayButton) {
    open_garage();
    expect_on_show(0, false);
    // The price is shown only once the player browses.
    EXPECT_EQ(m.price->text, "-");
    EXPECT_EQ(m.score->text, "0");
}

// Of the three kinds of key only current_bus_index moves the starting position, and only while it
// is a position in the list. With three buses 2 is accepted, while 7 and -1 fall back to bus 0.
TEST_F(Garage, OpensWhereThePlainKeySaysAndNotWhereTheBusFamilyOrTheSelectionSay) {
    const struct {
        const char* name;
        std::function<void(engine::Store&)> save;
        std::int32_t opens_on;
    } rows[] = {
        {"bus 0 owned", [](engine::Store& s) { s.set_int(keys::bus_owned(0), 1); }, 0},
        {"bus 2 selected", [](engine::Store& s) { s.set_int(keys::bus_no, 2); }, 0},
        {"plain key 2", [](engine::Store& s) { s.set_int(keys::current_bus_index, 2); }, 2},
        {"plain key past the list", [](engine::Store& s) { s.set_int(keys::current_bus_index, 7); }, 0},
        {"plain key negative", [](engine::Store& s) { s.set_int(keys::current_bus_index, -1); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the 2 saved for one row would still be there for the next.
        store->clear_all();
        row.save(*store);
        open_garage();
        EXPECT_EQ(m.pane->currentIndex, row.opens_on);
        EXPECT_TRUE(m.buses[static_cast<std::size_t>(row.opens_on)]->active_self());
        EXPECT_TRUE(m.details[static_cast<std::size_t>(row.opens_on)]->active_self());
    }
    // Counted after all the rows have run: the row with 7 reports its value, and does so once.
    EXPECT_EQ(log_count("MENU: BusSelectionPane 'Canvas/BusSelectionPanel'.currentIndex: saved currentbusindex 7 is "
                        "not a position"),
              1u);
}

TEST_F(Garage, BrowsingShowsOneBusAtATimeAndStopsAtBothEnds) {
    open_garage();
    // Back at position 0 is no move at all, so even the price keeps its opening text.
    m.pane->OnBackButtonClick();
    expect_on_show(0, false);
    EXPECT_EQ(m.price->text, "-");

    m.pane->OnNextButtonClick();
    // Read before a frame has run, which ties the new price to the click itself.
    EXPECT_EQ(m.price->text, std::to_string(kPrices[1]));
    frames(1);
    expect_on_show(1, true);
    m.pane->OnNextButtonClick();
    frames(1);
    expect_on_show(2, true);
    EXPECT_EQ(m.price->text, std::to_string(kPrices[2]));

    // Position 2 is the last one. A further press stays there and does not wrap round to bus 0.
    m.pane->OnNextButtonClick();
    frames(1);
    expect_on_show(2, true);
    EXPECT_EQ(m.price->text, std::to_string(kPrices[2]));

    // One press more than needed: from 2 to 1, to 0, and then no move. The price now reads
    // kPrices[0] instead of "-", because the player has browsed.
    m.pane->OnBackButtonClick();
    m.pane->OnBackButtonClick();
    m.pane->OnBackButtonClick();
    frames(1);
    expect_on_show(0, false);
    EXPECT_EQ(m.price->text, std::to_string(kPrices[0]));
}

// A starting balance and whether bus 1 can be bought with it. The rows sit on both sides of the
// price and exactly on it.
struct BuyCase {
    const char* name;
    std::int32_t balance;
    bool bought;
};

// The limit is inclusive: a balance equal to the price buys the bus and leaves 0. A purchase takes
// the price off the balance and saves 1 under the key of the position on show. A refusal changes
// neither and puts up NecPanel until it is closed.
TEST_F(Garage, BuyingNeedsAtLeastThePrice) {
    for (const BuyCase row :
         {BuyCase{"exactly the price", kPrices[1], true}, BuyCase{"one coin short", kPrices[1] - 1, false},
          BuyCase{"more than enough", kPrices[1] + 750, true}, BuyCase{"nothing", 0, false}}) {
        SCOPED_TRACE(row.name);
        store->clear_all();
        store->set_int(keys::rewarded_coins, row.balance);
        open_garage();
        m.pane->OnNextButtonClick();
        frames(1);
        m.pane->OnBuyBus();
        if (row.bought) {
            // The default of -1 tells a saved 0, which an exact purchase leaves, from a key that
            // is gone.
            EXPECT_EQ(store->get_int(keys::rewarded_coins, -1), row.balance - kPrices[1]);
            EXPECT_EQ(store->get_int(keys::bus_owned(1)), 1);
            // The purchase swaps the buttons itself, so they are read before the next frame. The
            // lock flag and the coin text are read after it.
            EXPECT_FALSE(shown("NecPanel"));
            EXPECT_FALSE(shown("BuyBtn"));
            EXPECT_TRUE(shown("PlayBtn"));
            frames(1);
            expect_on_show(1, false);
            EXPECT_FALSE(m.buses[1]->get<game::BusStatus>()->isLocked);
            EXPECT_EQ(m.score->text, std::to_string(row.balance - kPrices[1]));
            // The price stays up until the player browses.
            EXPECT_EQ(m.price->text, std::to_string(kPrices[1]));
        } else {
            EXPECT_TRUE(shown("NecPanel"));
            EXPECT_EQ(store->get_int(keys::rewarded_coins, -1), row.balance);
            EXPECT_FALSE(saved(keys::bus_owned(1)));
            // The frame shows that a refused bus stays locked when its status is worked out again.
            frames(1);
            expect_on_show(1, true);
            m.pane->OnCloseNecPanel();
            EXPECT_FALSE(shown("NecPanel"));
        }
    }
}

// Buying a bus that is already owned takes no coins, writes no key and puts up no notice. The
// saved 2 has to stay 2, so the handler may not tidy it to 1.
TEST_F(Garage, BuyingAnOwnedBusDoesNothing) {
    // Bus 0 is everyone's; bus 1 counts as owned for any value but 0.
    store->set_int(keys::rewarded_coins, 9000);
    store->set_int(keys::bus_owned(1), 2);
    open_garage();
    // The order matters: the second pass steps on from the bus where the first one left the pane.
    for (const std::int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        if (index == 1) m.pane->OnNextButtonClick();
        frames(1);
        expect_on_show(index, false);
        m.pane->OnBuyBus();
        EXPECT_EQ(store->get_int(keys::rewarded_coins), 9000);
        // Bus 0 is owned without a key, and pressing buy must not create one.
        EXPECT_FALSE(saved(keys::bus_owned(0)));
        EXPECT_EQ(store->get_int(keys::bus_owned(1)), 2);
        EXPECT_FALSE(shown("NecPanel"));
    }
}

// Bus 2 is locked here and its position is saved all the same, so whoever reads bus_no cannot take
// it as proof of ownership. The garage starts from another key, which is why the saved 2 does not
// bring it back to bus 2.
TEST_F(Garage, SelectingSavesThePositionOnShowWithoutCheckingOwnership) {
    open_garage();
    m.pane->OnSelectBus();
    // The default of -1 shows that 0 was really written.
    EXPECT_EQ(store->get_int(keys::bus_no, -1), 0);
    m.pane->OnNextButtonClick();
    m.pane->OnNextButtonClick();
    m.pane->OnSelectBus();
    EXPECT_EQ(store->get_int(keys::bus_no), 2);

    // Coming back to the menu opens the garage on the first bus again.
    open_garage();
    expect_on_show(0, false);
}

// Hiding the buses does not reset the position. After one Next it is still 1, so the following
// frame brings back panel 1.
TEST_F(Garage, DisableBusesHidesEveryBusAndItsPanel) {
    open_garage();
    m.pane->OnNextButtonClick();
    m.pane->DisableBuses();
    EXPECT_EQ(buses_shown(), std::vector<bool>(3, false));
    EXPECT_EQ(details_shown(), std::vector<bool>(3, false));
    // The pane puts the details panel of the bus on show back every frame.
    frames(1);
    EXPECT_EQ(details_shown(), (std::vector<bool>{false, true, false}));
}

// One mix of the first-bus flag and the saved key; an empty key means that nothing is stored.
struct StatusCase {
    bool first;
    std::optional<std::int32_t> key;
    bool locked;
};

// A bus flagged as first is open even when its key is missing or 0. Any other is locked for those
// two and open for a different value, so -1 opens it as well as 1 does.
TEST_F(Garage, BusStatusReadsTheKeyOfItsOwnIndexEveryFrame) {
    const StatusCase rows[] = {
        {true, std::nullopt, false}, {true, 0, false},  {false, std::nullopt, true}, {false, 0, true},
        {false, 1, false},           {false, 2, false}, {false, -1, false},
    };
    for (const StatusCase& row : rows) {
        SCOPED_TRACE(std::string(row.first ? "first one, " : "") + (row.key ? std::to_string(*row.key) : "missing"));
        store->clear_all();
        // This status sits on an object outside the garage's list, so the pane's position cannot
        // explain the result.
        open_menu([](engine::Scene& s) {
            auto* status = s.create_object("Spare")->add<game::BusStatus>();
            status->busIndex = 5;
        });
        auto* status = runtime->find_object("Spare")->get<game::BusStatus>();
        // The flag and the key are set after the menu has opened, so the result depends on the
        // status looking again in the next frame.
        status->isFirstOne = row.first;
        if (row.key) store->set_int(keys::bus_owned(5), *row.key);
        frames(1);
        EXPECT_EQ(status->isLocked, row.locked);
        // The position in the garage plays no part: only busIndex names the key.
        store->set_int(keys::bus_owned(0), 1);
        frames(1);
        EXPECT_EQ(status->isLocked, row.locked);
    }
}

TEST_F(Garage, TheOwnershipKeyIsWrittenForThePositionOnShow) {
    // Bus 1's status reads the key of index 2: buying at position 1 writes
    // "currentbusindex1", which that status does not read.
    store->set_int(keys::rewarded_coins, kPrices[1]);
    // The index is changed while the scene is being set up, before the garage is opened.
    open_menu([](engine::Scene& s) { s.find("Garage/Bus1")->get<game::BusStatus>()->busIndex = 2; });
    m.menu->OnClickGarageBtn();
    frames(1);
    m.pane->OnNextButtonClick();
    frames(1);
    m.pane->OnBuyBus();
    EXPECT_EQ(store->get_int(keys::bus_owned(1)), 1);
    EXPECT_FALSE(saved(keys::bus_owned(2)));
    frames(1);
    // Key 1 is saved, yet the bus stays locked with the buy button up, because its status looks at
    // key 2.
    EXPECT_TRUE(m.buses[1]->get<game::BusStatus>()->isLocked);
    EXPECT_TRUE(shown("BuyBtn"));
}

}  // namespace
