// Writes that cannot reach the disk (a full disk, a failing device): the game
// goes on from memory, says so once, and saves everything when writes work again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Store;
using engine::StoredValue;

// Keeps what reached it; refuses every write while `failing` is set.
class FaultyBackend : public engine::StoreBackend {
public:
    // Both arguments are references, because the store owns the backend while the test keeps
    // flipping the flag and reading the map from outside. They must outlive the store.
    FaultyBackend(bool& failing, std::map<std::string, StoredValue>& disk) : failing_(failing), disk_(disk) {}
    std::map<std::string, StoredValue> load_all() override { return disk_; }
    engine::SaveResult put(const std::string& key, const StoredValue& value) override {
        // Returning before the map is touched leaves the last value that got through on the disk,
        // which is how a test tells saved values from remembered ones.
        if (failing_) return {false, "database or disk is full"};
        disk_[key] = value;
        return {};
    }
    void erase_all() override { disk_.clear(); }

private:
    bool& failing_;
    std::map<std::string, StoredValue>& disk_;
};

long count_lines(LogLevel level, const std::string& part) {
    const auto& lines = Log::lines();
    return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.level == level && line.text.find(part) != std::string::npos;
    });
}

// Adds up the four levels so that an extra store line is noticed whichever of them it was logged
// at.
long store_lines() { return count_lines(LogLevel::debug, "STORE: ") + count_lines(LogLevel::info, "STORE: ") +
                            count_lines(LogLevel::warning, "STORE: ") + count_lines(LogLevel::error, "STORE: "); }

TEST(StoreFaults, AFaultIsSaidOnceAndItsEndOnceAndNothingIsLost) {
    bool failing = false;
    std::map<std::string, StoredValue> disk;
    Store store(std::make_unique<FaultyBackend>(failing, disk));
    Log::clear();
    store.set_int("coins", 1);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store_lines(), 0);

    failing = true;
    // Even i goes to levelNo and odd i to coins, so the first refused key is levelNo (i = 0) and
    // the last values are 19998 and 19999. At i = 1 coins is set to the 1 it already holds;
    // leaving that call out and adding the bus write gives the 20000 failures expected below.
    for (int i = 0; i < 20000; ++i) store.set_int(i % 2 ? "coins" : "levelNo", i);
    store.set_string("bus", "red");
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(count_lines(LogLevel::error, "STORE: could not save 'levelNo': database or disk is full"), 1);
    EXPECT_EQ(store_lines(), 1);
    // The disk still has the value from before the fault, while get_int answers from memory.
    EXPECT_EQ(std::get<std::int32_t>(disk["coins"]), 1);
    EXPECT_EQ(store.get_int("coins"), 19999);

    failing = false;
    // A good write of an unrelated key must bring the refused ones with it: nothing sets coins,
    // levelNo or bus again before the disk is compared.
    store.set_float("volume", 0.5f);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(count_lines(LogLevel::info, "STORE: saving works again; every value is saved (20000 writes had failed)"),
              1);
    EXPECT_EQ(store_lines(), 2);
    const std::map<std::string, StoredValue> expected{
        {"coins", 19999}, {"levelNo", 19998}, {"bus", std::string("red")}, {"volume", 0.5f}};
    EXPECT_EQ(disk, expected);

    store.set_int("coins", 5);
    EXPECT_EQ(store_lines(), 2) << "a good write after a good write says nothing";
}

TEST(StoreFaults, ASecondFaultIsSaidAgain) {
    bool failing = true;
    std::map<std::string, StoredValue> disk;
    Store store(std::make_unique<FaultyBackend>(failing, disk));
    Log::clear();
    // Each round is two refused writes and one good one, so four failures must give only two
    // errors, one for each stretch of failing.
    for (int round = 0; round < 2; ++round) {
        failing = true;
        store.set_int("coins", 10 + round);
        store.set_int("coins", 20 + round);
        failing = false;
        store.set_int("levelNo", round);
    }
    EXPECT_EQ(count_lines(LogLevel::error, "could not save 'coins'"), 2);
    EXPECT_EQ(count_lines(LogLevel::info, "saving works again"), 2);
    // The 21 (20 + 1 in the last round) was itself refused; it reaches the disk only through the
    // levelNo write that follows.
    EXPECT_EQ(std::get<std::int32_t>(disk["coins"]), 21);
}

// The real file with SQLite's own size limit standing in for a full disk.
TEST(StoreFaults, AFullSaveFileRecoversWhenThereIsRoomAgain) {
    store_test::TempDir dir;
    auto owned = engine::SqliteBackend::open(dir.str());
    ASSERT_TRUE(owned);
    // Taken before the move, since owned is empty afterwards. The pointer is good only as long as
    // the store lives.
    engine::SqliteBackend* file = owned.get();
    Store store(std::move(owned));
    store.set_int("coins", 3);
    file->cap_file_size(true);
    Log::clear();
    // One such value is larger than four 4096-byte pages, so the file has to grow for the very
    // first note, and the error is expected to name note0.
    const std::string page_filler(20000, 'x');
    for (int i = 0; i < 50; ++i) store.set_string("note" + std::to_string(i), page_filler);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(count_lines(LogLevel::error, "STORE: could not save 'note0': database or disk is full"), 1);
    EXPECT_EQ(store_lines(), 1);

    file->cap_file_size(false);
    // This small write is the only one after the cap is lifted, so finding note49 in the file
    // later shows that the whole backlog was written with it.
    store.set_int("coins", 4);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(count_lines(LogLevel::info, "STORE: saving works again"), 1);
    file = nullptr;
    // The first store is still open here, so the second one sees what has been committed, not
    // something that closing the first would add.
    Store reopened(engine::SqliteBackend::open(dir.str()));
    EXPECT_EQ(reopened.get_int("coins"), 4);
    EXPECT_EQ(reopened.get_string("note49"), page_filler);
}

}  // namespace

namespace {

// Its file goes bad after `good_writes` writes; starting over gives an empty, working one.
class DamagedFileBackend : public engine::StoreBackend {
public:
    DamagedFileBackend(int good_writes, std::map<std::string, StoredValue>& disk, int& fresh_files,
                       bool fresh_files_work = true)
        : good_writes_(good_writes), disk_(disk), fresh_files_(fresh_files), fresh_files_work_(fresh_files_work) {}
    std::map<std::string, StoredValue> load_all() override { return disk_; }
    engine::SaveResult put(const std::string& key, const StoredValue& value) override {
        // The counter drops on every call, whatever the rest of the condition says. With
        // good_writes 1 the first put passes (1 <= 0 is false) and the second is refused (0 <= 0).
        // Once start_over has raised fresh_files_, puts pass again unless fresh_files_work_ is
        // false. The third field of the result marks the failure as damage, which the plain
        // refusal in FaultyBackend leaves out.
        if (good_writes_-- <= 0 && (fresh_files_ == 0 || !fresh_files_work_))
            return {false, "database disk image is malformed", true};
        disk_[key] = value;
        return {};
    }
    void erase_all() override { disk_.clear(); }
    // The new file starts empty, so whatever the store does not write again is gone from the disk.
    // It reports success even when fresh_files_work_ is false; the trouble then shows at the next
    // put.
    bool start_over() override {
        disk_.clear();
        ++fresh_files_;
        return true;
    }

private:
    int good_writes_;
    std::map<std::string, StoredValue>& disk_;
    int& fresh_files_;
    bool fresh_files_work_;
};

TEST(StoreFaults, AWriteThatFindsTheFileDamagedStartsAFreshFileWithEveryValue) {
    // coins is only ever loaded, never set in this test, so finding it in the fresh file shows
    // that loaded values are written again too, not just those set during the run.
    std::map<std::string, StoredValue> disk{{"coins", 40}};
    int fresh_files = 0;
    Store store(std::make_unique<DamagedFileBackend>(1, disk, fresh_files));
    Log::clear();
    store.set_int("levelNo", 2);
    store.set_string("bus", "red");
    EXPECT_EQ(fresh_files, 1);
    EXPECT_TRUE(store.saving());
    const std::map<std::string, StoredValue> expected{{"coins", 40}, {"levelNo", 2}, {"bus", std::string("red")}};
    EXPECT_EQ(disk, expected);
    EXPECT_EQ(count_lines(LogLevel::warning, "STORE: a write found the save file damaged (database disk image is "
                                             "malformed); starting a fresh one with the values in memory"),
              1);
    // The write succeeded in the end on the fresh file, so the warning above is all that may be
    // logged.
    EXPECT_EQ(count_lines(LogLevel::error, "STORE: "), 0);
}

// A disk that damages every file it is given: one fresh file, then the
// writes are a fault like any other (said once), and the folder does not fill up.
TEST(StoreFaults, ADiskThatDamagesEveryFileIsStartedOverOnce) {
    std::map<std::string, StoredValue> disk;
    int fresh_files = 0;
    // With no good writes and fresh files that fail as well, the first set_int meets damage,
    // starts over and meets damage again.
    Store store(std::make_unique<DamagedFileBackend>(0, disk, fresh_files, false));
    Log::clear();
    for (int i = 0; i < 100; ++i) store.set_int("coins", i);
    EXPECT_EQ(fresh_files, 1);
    EXPECT_FALSE(store.saving());
    // One line for starting over and one error for the write that still failed; the other 99
    // writes add nothing.
    EXPECT_EQ(store_lines(), 2);
    EXPECT_EQ(count_lines(LogLevel::error, "STORE: could not save 'coins': database disk image is malformed"), 1);
}

TEST(StoreFaults, StartingOverKeepsTheOldFileAsItWas) {
    namespace fs = std::filesystem;
    store_test::TempDir dir;
    auto owned = engine::SqliteBackend::open(dir.str());
    ASSERT_TRUE(owned);
    engine::SqliteBackend* file = owned.get();
    Store store(std::move(owned));
    store.set_int("coins", 3);
    // Called on the backend behind the store's back, so the store does not know it should write
    // its values again. That is why coins is later missing from the fresh file.
    ASSERT_TRUE(file->start_over());
    store.set_int("levelNo", 5);
    file = nullptr;

    // The old file and its WAL, under their kept names, still open as they were.
    store_test::TempDir old;
    for (const std::string& name : dir.names_starting_with("save.db.corrupt-")) {
        // A side file's name has its dash four characters from the end, so one ending in -wal is
        // copied as save.db-wal, and the main file, which has a digit there, as plain save.db.
        // SQLite finds a WAL only by this matching name.
        const std::string suffix = name.size() > 4 && name[name.size() - 4] == '-' ? name.substr(name.size() - 4) : "";
        fs::copy_file(dir.path() / name, old.path() / ("save.db" + suffix));
    }
    EXPECT_EQ(Store::open_file(old.str())->get_int("coins"), 3);
    const auto fresh = Store::open_file(dir.str());
    EXPECT_EQ(fresh->get_int("levelNo"), 5);
    EXPECT_FALSE(fresh->peek("coins").has_value()) << "the store alone rewrites what it holds";
}

}  // namespace
