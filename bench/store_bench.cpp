// The saved store: committed writes to the SQLite file, reads from memory,
// and the worst single write while checkpoints run on the helper thread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

using engine::Store;

// Measures what single store writes and reads cost, beside a bare SQLite commit to compare them
// with. Each benchmark makes its own temporary directory and opens a database in it, so runs share
// no rows. The directory object is declared before the store, so it is destroyed after it, once
// the store has let go of its files. Setup stays outside the timed loop, except in the latency
// benchmark, which times each write itself.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the real name
        // afterwards. On failure path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::unique_ptr<Store> open_quiet(const BenchDir& dir) {
    engine::Log::set_echo_level(engine::LogLevel::warning);
    return Store::open_file(dir.path());
}

std::vector<std::string> distinct_strings(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("scene_" + std::to_string(i));
    return out;
}

void BM_StoreWriteInt(benchmark::State& state) {
    BenchDir dir;
    auto store = open_quiet(dir);
    std::int32_t value = 0;
    // Incrementing first means no pass writes the value already held.
    for (auto _ : state) store->set_int("rewardedCoins", ++value);
}
BENCHMARK(BM_StoreWriteInt);

// The floor for a store write: one committed SQLite transaction that
// replaces one row, on a bare connection set up as the store's is (WAL,
// synchronous=NORMAL), with its statements prepared once.
void BM_BareSqliteCommit(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    const std::string path = dir.path() + "/bare.db";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open a SQLite file");
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *begin = nullptr, *upsert = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
    // The first pass inserts the row and later ones update it, so the table stays at one row.
    sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES('rewardedCoins', ?) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    if (!begin || !upsert || !commit) state.SkipWithError(sqlite3_errmsg(db));
    std::int64_t value = 0;
    for (auto _ : state) {
        // Leaving by break still reaches the finalizers and the close; finalizing a null statement
        // does nothing.
        if (!begin || !upsert || !commit) break;
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_int64(upsert, 1, ++value);
        sqlite3_step(upsert);
        // Without this reset, the next pass could not bind a new value to the stepped statement.
        sqlite3_reset(upsert);
        if (sqlite3_step(commit) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(commit);
    }
    // Statements go before the connection, because sqlite3_close refuses while any are
    // outstanding.
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommit);

void BM_StoreWriteFloat(benchmark::State& state) {
    BenchDir dir;
    auto store = open_quiet(dir);
    float value = 0.0f;
    for (auto _ : state) store->set_float("volume", value += 0.001f);
}
BENCHMARK(BM_StoreWriteFloat);

void BM_StoreWriteString(benchmark::State& state) {
    BenchDir dir;
    auto store = open_quiet(dir);
    const auto values = distinct_strings(64);
    std::size_t i = 0;
    // The index wraps from 63 to 0, so neighbouring writes always differ.
    for (auto _ : state) store->set_string("sceneToLoad", values[i++ % values.size()]);
}
BENCHMARK(BM_StoreWriteString);

void BM_StoreReadHit(benchmark::State& state) {
    BenchDir dir;
    auto store = open_quiet(dir);
    // Fills level0Unlock to level199Unlock, so the key read below is present.
    for (int i = 0; i < 200; ++i) store->set_int("level" + std::to_string(i) + "Unlock", 1);
    const std::string key = "level117Unlock";
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int(key));
}
BENCHMARK(BM_StoreReadHit);

// Picks the value type by i % 3. For i = 65 the remainder is 2, so slot15 receives texts[1].
void write_mixed(Store& store, int i, const std::vector<std::string>& texts) {
    switch (i % 3) {
        case 0: store.set_int("rewardedCoins", i); break;
        case 1: store.set_float("volume", static_cast<float>(i)); break;
        default: store.set_string("slot" + std::to_string(i % 50), texts[static_cast<std::size_t>(i) % texts.size()]);
    }
}

// Spins instead of sleeping, so a late wake-up cannot delay the next write. A deadline already
// past returns at once.
void spin_until(std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
    }
}

// Mixed writes, back to back (gap 0) or paced; the counters show the slowest single write.
void BM_StoreWriteLatencyMax(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(0));
    const auto gap = std::chrono::microseconds(state.range(1));
    const auto texts = distinct_strings(64);
    std::vector<double> micros(static_cast<std::size_t>(writes));
    for (auto _ : state) {
        BenchDir dir;
        auto store = open_quiet(dir);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < writes; ++i) {
            spin_until(next);
            const auto start = std::chrono::steady_clock::now();
            write_mixed(*store, i, texts);
            const auto end = std::chrono::steady_clock::now();
            micros[static_cast<std::size_t>(i)] = std::chrono::duration<double, std::micro>(end - start).count();
            // The gap counts from the end of the write, so a slow write does not shorten the pause
            // after it.
            next = end + gap;
        }
    }
    // The maximum, the percentiles and the binary search below all need ascending order.
    std::sort(micros.begin(), micros.end());
    state.counters["max_write_us"] = micros.back();
    // Multiplying before dividing keeps the integer arithmetic exact: 20000 writes give index
    // 19800.
    state.counters["p99_write_us"] = micros[micros.size() * 99 / 100];
    state.counters["median_write_us"] = micros[micros.size() / 2];
    // Counts values strictly above 2000 microseconds; exactly 2000 is left out.
    state.counters["writes_over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
}
// One iteration is a whole sequence of writes, and a second would overwrite the first's samples.
// The reported time includes the pauses, about ten seconds for 5000 writes at 2000 microseconds.
BENCHMARK(BM_StoreWriteLatencyMax)
    ->ArgNames({"writes", "gap_us"})
    ->Args({20000, 0})
    ->Args({5000, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
