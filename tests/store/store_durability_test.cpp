// A write that has returned is on disk: it survives a restart and a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

using engine::Store;

// Runs body in a child process that then kills itself with SIGKILL, so no
// destructor, flush or close ever runs. Returns true if it died that way.
bool run_then_kill(const std::function<void()>& body) {
    // The child gets a copy of the test process, including the captured directory, and works on
    // the same files on disk.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        raise(SIGKILL);
        // Reached only if raise returns; the parent then sees a normal exit and reports false.
        _exit(3);
    }
    int status = 0;
    // A failed fork gives -1 and must not reach waitpid, where -1 would mean waiting for any
    // child.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(StoreDurability, ValuesSurviveCloseAndReopen) {
    store_test::TempDir dir;
    {
        // The inner scope destroys the store, which is the clean close that the check after it
        // depends on.
        auto store = Store::open_file(dir.str());
        store->set_int("coins", 120);
        store->set_float("volume", 0.3f);
        store->set_string("mode", "parking");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.db-wal")) << "a clean close folds the WAL back";
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("coins"), 120);
    EXPECT_EQ(store->get_float("volume"), 0.3f);
    EXPECT_EQ(store->get_string("mode"), "parking");
}

TEST(StoreDurability, ValuesSurviveAKillRightAfterTheWrite) {
    store_test::TempDir dir;
    ASSERT_TRUE(run_then_kill([&] {
        auto store = Store::open_file(dir.str());
        store->set_int("coins", 1234);
        store->set_float("volume", 0.8f);
        store->set_string("busNo", "three");
        // Giving up ownership leaks the store on purpose: otherwise its destructor would close the
        // file when the lambda returns, before the kill.
        static_cast<void>(store.release());  // never closed
    }));
    // The leftover WAL file proves the kill came before a clean close, so the values below really
    // come from recovery.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "save.db-wal")) << "the child should have died with the file open";
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("coins"), 1234);
    EXPECT_EQ(store->get_float("volume"), 0.8f);
    EXPECT_EQ(store->get_string("busNo"), "three");
    // An interrupted session must not be mistaken for a damaged file and moved aside.
    EXPECT_TRUE(dir.names_starting_with("save.db.corrupt").empty());
}

// Long enough that checkpoints run on the helper thread while writing.
TEST(StoreDurability, AKillDuringABurstLosesNothingCommitted) {
    store_test::TempDir dir;
    constexpr int writes = 3000;
    ASSERT_TRUE(run_then_kill([&] {
        auto store = Store::open_file(dir.str());
        for (int i = 1; i <= writes; ++i) {
            store->set_int("counter", i);
            // Each slot is overwritten 60 times (3000 / 50), so a stale value shows up as a
            // smaller number.
            store->set_int("slot" + std::to_string(i % 50), i);
        }
        static_cast<void>(store.release());
    }));
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("counter"), writes);
    for (int slot = 0; slot < 50; ++slot) {
        // The last i up to 3000 with i % 50 == slot. For slot 7: (3000 - 7) % 50 = 43, and 3000 -
        // 43 = 2957, which leaves 7. For slot 0 it is 3000 itself.
        const int last = writes - ((writes - slot) % 50);
        EXPECT_EQ(store->get_int("slot" + std::to_string(slot)), last) << slot;
    }
}

TEST(StoreDurability, ClearAllIsDurableToo) {
    store_test::TempDir dir;
    ASSERT_TRUE(run_then_kill([&] {
        auto store = Store::open_file(dir.str());
        store->set_int("coins", 5);
        // The clear sits between two writes, so the order must survive as well: the value before
        // it is gone and the one after it stays.
        store->clear_all();
        store->set_int("levelNo", 2);
        static_cast<void>(store.release());
    }));
    auto store = Store::open_file(dir.str());
    EXPECT_FALSE(store->peek("coins").has_value());
    EXPECT_EQ(store->get_int("levelNo"), 2);
}

}  // namespace
