// A real save file that goes bad under a running game: it passed the checks
// when it was opened, and a later write finds it damaged. The game goes on
// with a fresh file that holds every value it had, and the bad one is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> kept_aside(const store_test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        const bool side = name.size() > 4 && (name.substr(name.size() - 4) == "-wal" || name.substr(name.size() - 4) == "-shm");
        if (name.rfind("save.db.corrupt-", 0) == 0 && !side) names.push_back(name);
    }
    return names;
}

bool logged(const std::string& part) {
    const auto& lines = engine::Log::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const engine::LogLine& line) { return line.text.find(part) != std::string::npos; });
}

TEST(StoreDamagedOnWrite, AFileThatGoesBadWhileOpenIsKeptAsideAndAFreshOneHoldsEveryValue) {
    store_test::TempDir dir;
    {
        auto owned = engine::SqliteBackend::open(dir.str());
        ASSERT_TRUE(owned);
        engine::SqliteBackend* file = owned.get();
        engine::Store store(std::move(owned));
        for (int i = 0; i < 40; ++i) store.set_int("level" + std::to_string(i) + "Unlock", 1);
        store.set_int("rewardedCoins", 777);
        // Everything into the file itself, so that the next write reads the file again.
        file->flush_wal();

        // The table's first page goes bad on the disk.
        std::string bytes = store_test::read_bytes(dir.save_file());
        const std::size_t page = 4096;
        ASSERT_GT(bytes.size(), 2 * page);
        std::fill(bytes.begin() + page, bytes.begin() + 2 * page, '\xff');
        store_test::write_bytes(dir.save_file(), bytes);

        engine::Log::clear();
        store.set_int("levelNo", 5);
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(logged("STORE: a write found the save file damaged")) << "the write did not notice";
        EXPECT_TRUE(logged("STORE: kept the damaged save file as "));
        EXPECT_EQ(store.get_int("rewardedCoins"), 777);
    }
    const auto kept = kept_aside(dir);
    ASSERT_EQ(kept.size(), 1u);
    // The bad file stays as it went bad: the page that failed is still there.
    const std::string bad = store_test::read_bytes(dir.path() / kept[0]);
    ASSERT_GT(bad.size(), 8192u);
    EXPECT_EQ(bad.substr(4096, 4096), std::string(4096, '\xff'));
    engine::Log::clear();
    auto reopened = engine::Store::open_file(dir.str());
    EXPECT_FALSE(logged("STORE: the save file")) << "the fresh file opens cleanly";
    EXPECT_EQ(reopened->get_int("levelNo"), 5);
    EXPECT_EQ(reopened->get_int("rewardedCoins"), 777);
    EXPECT_EQ(reopened->get_int("level39Unlock"), 1);
}

}  // namespace
