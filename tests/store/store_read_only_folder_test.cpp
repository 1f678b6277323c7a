// A save folder that cannot be written: the player still sees the saved
// progress, no write is reported as saved, nothing is moved aside, and saving
// starts again once the folder can be written.
//
// Permission bits bind nobody when the tests run as root, so the test then
// plays the game as an ordinary user for its duration (the saved user id
// stays root, so it can come back).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Store;

constexpr uid_t kPlayer = 65534;  // nobody

long count_lines(LogLevel level, const std::string& part) {
    const auto& lines = Log::lines();
    return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.level == level && line.text.find(part) != std::string::npos;
    });
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Runs the test body as the player when the tests run as root.
class AsPlayer {
public:
    AsPlayer() : was_root_(geteuid() == 0) {
        if (was_root_) {
            EXPECT_EQ(setresgid(kPlayer, kPlayer, 0), 0);
            EXPECT_EQ(setresuid(kPlayer, kPlayer, 0), 0);
        }
    }
    ~AsPlayer() {
        if (was_root_) {
            EXPECT_EQ(setresuid(0, 0, 0), 0);
            EXPECT_EQ(setresgid(0, 0, 0), 0);
        }
    }
    AsPlayer(const AsPlayer&) = delete;
    AsPlayer& operator=(const AsPlayer&) = delete;

private:
    bool was_root_;
};

// The folder and every file in it lose (or get back) their write bits.
void set_writable(const fs::path& dir, bool writable) {
    for (const auto& entry : fs::directory_iterator(dir))
        ASSERT_EQ(chmod(entry.path().c_str(), writable ? 0644 : 0444), 0) << entry.path();
    ASSERT_EQ(chmod(dir.c_str(), writable ? 0755 : 0555), 0);
}

class ReadOnlySaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(save_dir);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(temp.path().c_str(), kPlayer, kPlayer), 0);
            ASSERT_EQ(chown(save_dir.c_str(), kPlayer, kPlayer), 0);
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(save_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    store_test::TempDir temp;
    fs::path save_dir = temp / "save";
};

TEST_F(ReadOnlySaveFolder, TurningReadOnlyMidGameThenAtTheNextStartLosesNothing) {
    {
        AsPlayer player;
        {
            auto store = Store::open_file(save_dir.string());
            store->set_int("coins", 500);
            store->set_int("level2UnlockParking", 1);
            ASSERT_TRUE(store->saving());

            // Mid-game: the open file still takes writes, and they really land.
            set_writable(save_dir, false);
            store->set_int("coins", 600);
            EXPECT_TRUE(store->saving());
        }
        const std::set<std::string> files_before = names_in(save_dir);

        // The next start, with the folder still read-only.
        Log::clear();
        {
            auto store = Store::open_file(save_dir.string());
            EXPECT_EQ(store->get_int("coins"), 600) << "the saved progress is still shown";
            EXPECT_EQ(store->get_int("level2UnlockParking"), 1);
            for (int i = 0; i < 50; ++i) store->set_int("coins", 700 + i);
            store->set_int("level3UnlockParking", 1);
            EXPECT_FALSE(store->saving()) << "no write is reported as saved";
            EXPECT_EQ(count_lines(LogLevel::error, "STORE: could not save 'coins': the save folder"), 1);
            EXPECT_EQ(count_lines(LogLevel::error, "STORE: could not save"), 1) << "said once";
            EXPECT_EQ(count_lines(LogLevel::warning, "kept the unusable save file"), 0);
            EXPECT_EQ(names_in(save_dir), files_before) << "nothing moved aside or made";

            // The fault clears: the next write saves everything held in memory.
            set_writable(save_dir, true);
            store->set_float("volume", 0.25f);
            EXPECT_TRUE(store->saving());
            EXPECT_EQ(count_lines(LogLevel::info, "STORE: saving works again; every value is saved"), 1);
        }
        auto reopened = Store::open_file(save_dir.string());
        EXPECT_EQ(reopened->get_int("coins"), 749);
        EXPECT_EQ(reopened->get_int("level2UnlockParking"), 1);
        EXPECT_EQ(reopened->get_int("level3UnlockParking"), 1);
        EXPECT_FLOAT_EQ(reopened->get_float("volume"), 0.25f);
    }
    EXPECT_EQ(names_in(save_dir).count("save.db"), 1u);
}

// No file yet and a folder that lets none be made: nothing is claimed as
// saved, and the first write after the folder opens up makes the file.
TEST_F(ReadOnlySaveFolder, AFolderThatLetsNoFileBeMadeSavesOnceItDoes) {
    AsPlayer player;
    set_writable(save_dir, false);
    Log::clear();
    auto store = Store::open_file(save_dir.string());
    store->set_int("coins", 40);
    EXPECT_FALSE(store->saving());
    EXPECT_TRUE(names_in(save_dir).empty());

    set_writable(save_dir, true);
    store->set_int("busNo", 2);
    EXPECT_TRUE(store->saving());
    store.reset();
    auto reopened = Store::open_file(save_dir.string());
    EXPECT_EQ(reopened->get_int("coins"), 40);
    EXPECT_EQ(reopened->get_int("busNo"), 2);
}

// A WAL the game may not write, beside a writable file, is a permission
// problem, not damage: the file stays where it is and its values are shown.
TEST_F(ReadOnlySaveFolder, AReadOnlyWalIsNotTakenForDamage) {
    AsPlayer player;
    const fs::path source = temp / "source";
    fs::create_directory(source);
    {
        auto backend = engine::SqliteBackend::open(source.string());
        ASSERT_TRUE(backend);
        backend->hold_background_checkpoints(true);
        Store store(std::move(backend));
        store.set_int("coins", 10);
        // What a kill leaves: the file and a WAL holding the last commit.
        for (const char* name : {"save.db", "save.db-wal"}) fs::copy_file(source / name, save_dir / name);
    }
    ASSERT_EQ(chmod((save_dir / "save.db-wal").c_str(), 0444), 0);
    Log::clear();
    auto store = Store::open_file(save_dir.string());
    EXPECT_EQ(store->get_int("coins"), 10);
    EXPECT_EQ(count_lines(LogLevel::warning, "kept the unusable save file"), 0);
    EXPECT_TRUE(names_in(save_dir).count("save.db"));
    store->set_int("coins", 11);
    EXPECT_FALSE(store->saving());
}

}  // namespace
