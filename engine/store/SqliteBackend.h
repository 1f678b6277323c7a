#pragma once
// The saved store on disk: one SQLite file in WAL mode. Each write is a
// commit of its own, so it survives the process being killed right after.
// Checkpoints (copying the WAL back into the file, with their syncs) and the
// WAL restarts after them run on a helper thread, so a write from the main
// thread does not wait for a sync. Only a long burst of writes with no pause
// makes one write wait for a pass, to keep the WAL from growing without end.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class WalCheckpointer;

class SqliteBackend : public StoreBackend {
public:
    static constexpr const char* file_name = "save.db";

    // Opens dir/save.db, creating the folder and the file as needed. A file
    // that cannot be opened, is not a database, is corrupt, has another
    // layout, or cannot be written although it and its folder are writable
    // and no one holds it, is moved aside (save.db.corrupt-<time>) and a
    // fresh one started; values it still reads cleanly are carried over. A
    // save file (or its WAL) that is a link leading out of the folder, or
    // nowhere, is moved aside the same way and never followed.
    // Null when not even a fresh file can be used; never throws for a bad file.
    static std::unique_ptr<SqliteBackend> open(const std::string& dir);
    ~SqliteBackend() override;
    // Whether open(dir) could write there now: the folder (or the parent it
    // would be made in), the file and its WAL may all be written. Quiet and cheap.
    static bool writable(const std::string& dir);
    // The values of dir/save.db read without writing anything, for a folder
    // that cannot be written; empty when there is no file or it cannot be read.
    static std::map<std::string, StoredValue> read_only_values(const std::string& dir);

    // The values read when the file was opened (handed over once).
    std::map<std::string, StoredValue> load_all() override;
    SaveResult put(const std::string& key, const StoredValue& value) override;
    void erase_all() override;
    void idle() override;
    bool start_over() override;

    // Waits until the helper thread has checkpointed everything committed so
    // far and started the WAL over. For tools and tests.
    void flush_wal();
    // For tests: while held, the helper thread runs only the passes that
    // flush_wal (or the hard cap on the WAL) waits for, so a burst of writes
    // grows the WAL as it would when the helper is not scheduled in time.
    void hold_background_checkpoints(bool hold);
    // For tests, a full disk: while capped, nothing that needs a new page
    // of the file can be written (as SQLite's own size limit refuses it).
    void cap_file_size(bool cap);
    const std::string& path() const { return path_; }
    // Frames in the WAL after the last commit from this connection.
    int wal_frames() const { return wal_frames_; }

private:
    struct Opened;
    static Opened try_open(const std::string& path);
    explicit SqliteBackend(std::string path);
    Opened connect();
    void disconnect();
    std::string prepare_statements();
    std::string load_rows();
    void carry_over(std::map<std::string, StoredValue> values);
    void start_checkpointer();
    void note_wal_size(int frames);
    void request_checkpoint();
    int step_exclusive(sqlite3_stmt* statement);
    void report_checkpoint_errors();
    static int on_wal_commit(void* self, sqlite3* db, const char* name, int frames);

    std::string path_;
    SqliteHandle db_;
    StatementHandle upsert_;
    StatementHandle erase_;
    std::map<std::string, StoredValue> loaded_;
    int wal_frames_ = 0;
    int frames_at_last_request_ = 0;
    int flush_at_frames_ = 0;
    bool committed_since_request_ = false;
    std::mutex write_mutex_;
    // Declared last: stopped and joined before the writer connection closes.
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace engine
