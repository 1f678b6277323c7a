// Long play sessions: thousands of writes keep working and the WAL stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/store/SqliteBackend.h"
#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteBackend;
using engine::Store;

std::uintmax_t wal_size(const store_test::TempDir& dir) {
    std::error_code ec;
    const auto size = fs::file_size(dir.path() / "save.db-wal", ec);
    return ec ? 0 : size;
}

// Two commits a round: without checkpoints the WAL would pass 10,000 pages (over 40 MB).
constexpr int rounds = 5000;
constexpr std::uintmax_t wal_bound = 8u << 20;

TEST(StoreWal, ManyWritesKeepWorkingAndTheWalStaysBounded) {
    store_test::TempDir dir;
    std::uintmax_t largest = 0;
    {
        auto store = Store::open_file(dir.str());
        for (int i = 0; i < rounds; ++i) {
            store->set_int("counter", i);
            store->set_string("slot" + std::to_string(i % 100), "value " + std::to_string(i));
            if (i % 250 == 0) largest = std::max(largest, wal_size(dir));
        }
        largest = std::max(largest, wal_size(dir));
        EXPECT_EQ(store->get_int("counter"), rounds - 1);
    }
    EXPECT_LT(largest, wal_bound);
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("counter"), rounds - 1);
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_EQ(store->get_string("slot" + std::to_string(slot)), "value " + std::to_string(rounds - 100 + slot));
    }
}

// Once the helper has copied everything back, the WAL starts over instead of growing.
TEST(StoreWal, AfterAFullCheckpointTheWalStartsOver) {
    store_test::TempDir dir;
    {
        auto backend = SqliteBackend::open(dir.str());
        ASSERT_TRUE(backend);
        SqliteBackend& sqlite = *backend;
        Store store(std::move(backend));
        // Held, the helper cannot catch up during the burst however the threads are scheduled.
        sqlite.hold_background_checkpoints(true);
        for (int i = 0; i < 600; ++i) {
            store.set_string("text" + std::to_string(i % 20), std::string(3000, static_cast<char>('a' + i % 26)));
        }
        ASSERT_GE(sqlite.wal_frames(), 600);
        sqlite.flush_wal();
        store.set_int("next", 1);
        EXPECT_LE(sqlite.wal_frames(), 3);
        sqlite.hold_background_checkpoints(false);
        store.idle();
        store.set_int("next", 2);
    }
    auto reopened = Store::open_file(dir.str());
    EXPECT_EQ(reopened->get_int("next"), 2);
    EXPECT_EQ(reopened->get_string("text19"), std::string(3000, static_cast<char>('a' + 599 % 26)));
}

}  // namespace
