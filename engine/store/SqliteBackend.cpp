#include "engine/store/SqliteBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The v2 close tolerates statements that are still open and finishes once they are finalized, so
// the order in which handles die cannot leak the connection.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

// These codes are stored in the type column, so changing one makes rows already on disk decode as
// another type or get skipped.
constexpr int type_int = 1;
constexpr int type_float = 2;
constexpr int type_string = 3;

// A one-value commit appends a frame or two. Frequent small passes keep each sync short.
constexpr int frames_per_checkpoint = 32;
// Only a long burst with no pause reaches this; the writer then waits for one
// pass so the WAL can start over (it cannot while new frames keep arriving).
constexpr int wal_hard_cap_frames = 1000;
// How long the writer keeps retrying when another connection holds a lock, before the call fails
// with SQLITE_BUSY.
constexpr int busy_timeout_ms = 2000;
constexpr int max_row_warnings = 10;

// Above what the hard cap lets the WAL reach, so a restart in a burst never pays for a truncate.
constexpr const char* wal_size_limit_sql = "PRAGMA journal_size_limit=8388608";
// The columns must agree with expected_columns in name, type and order. If they differ, a file
// created here is rejected and moved aside at the next open. The primary key is also what the
// upsert's ON CONFLICT(key) relies on.
constexpr const char* create_table_sql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT)";
// The parameter numbers are the positions bind_row uses. A conflict overwrites every value column,
// so a key that changes type keeps nothing of its old value.
constexpr const char* upsert_sql =
    "INSERT INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival,"
    " fval = excluded.fval, sval = excluded.sval";
constexpr const char* erase_sql = "DELETE FROM kv";
// The decode functions read columns by index in this order: key 0, type 1, ival 2, fval 3, sval 4.
constexpr const char* select_sql = "SELECT key, type, ival, fval, sval FROM kv";

struct Column {
    const char* name;
    const char* type;
    int primary_key;
};
constexpr std::array<Column, 5> expected_columns{
    {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"fval", "REAL", 0}, {"sval", "TEXT", 0}}};

// Call this before anything else uses the connection, since the next SQLite call may replace the
// message.
std::string failure(sqlite3* db, const std::string& what) { return what + ": " + sqlite3_errmsg(db); }

bool may_write(const fs::path& path) {
    std::error_code ec;
    return !fs::exists(path, ec) || access(path.c_str(), W_OK) == 0;
}

// The file, its WAL and its shared-memory file, and the folder that holds them.
bool may_write_all(const std::string& path) {
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return may_write(file) && may_write(path + "-wal") && may_write(path + "-shm") &&
           access(folder.c_str(), W_OK | X_OK) == 0;
}

// A file another process holds, or one we may not write, is not damaged: it
// stays where it is. SQLite also calls a file read-only when its header is
// damaged; if we may write the file and its folder, that is what it is.
bool leave_alone(sqlite3* db, const std::string& path) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return true;
    return !may_write_all(path);
}

// A path as a SQLite file URI: the characters a URI gives a meaning to are escaped.
std::string file_uri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// What a failed write says about the file: damaged, rather than full or held by another process.
bool found_damage(sqlite3* db, int rc, const std::string& path) {
    const int code = rc & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return true;
    return code == SQLITE_READONLY && !leave_alone(db, path);
}

// A failed prepare leaves the handle null, and the reason stays on the connection for failure() to
// read.
StatementHandle prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return StatementHandle(statement);
}

// The text is fetched before its length, so the byte count is that of the UTF-8 form. Passing the
// length keeps any embedded zero bytes, and a NULL column gives an empty string.
std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The first column of the first row, as a pragma answers; nullopt on failure.
std::optional<std::string> query_text(sqlite3* db, const char* sql) {
    StatementHandle statement = prepare(db, sql);
    if (!statement) return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    // A statement that ends without a row did not fail, so it answers with an empty string and not
    // nullopt.
    if (rc == SQLITE_DONE) return std::string();
    if (rc != SQLITE_ROW) return std::nullopt;
    return column_text(statement.get(), 0);
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string configure_writer(sqlite3* db) {
    const auto mode = query_text(db, "PRAGMA journal_mode=WAL");
    if (!mode) return failure(db, "cannot switch it to WAL mode");
    if (*mode != "wal") return "cannot switch it to WAL mode (got '" + *mode + "')";
    // Checkpoints are the helper thread's job, never a side effect of a commit.
    if (!exec(db, "PRAGMA synchronous=NORMAL") || !exec(db, "PRAGMA wal_autocheckpoint=0") ||
        !exec(db, wal_size_limit_sql)) {
        return failure(db, "cannot configure it");
    }
    return "";
}

// A sound file answers with the single row "ok". Otherwise the first row becomes the reason, with
// its line breaks flattened so that it fits on one log line.
std::string check_integrity(sqlite3* db) {
    const auto verdict = query_text(db, "PRAGMA integrity_check");
    if (!verdict) return failure(db, "cannot read it");
    if (*verdict == "ok") return "";
    std::string report = *verdict;
    std::replace(report.begin(), report.end(), '\n', ' ');
    return "integrity check: " + report;
}

std::string check_columns(sqlite3* db) {
    StatementHandle info = prepare(db, "PRAGMA table_info(kv)");
    std::size_t count = 0;
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
        if (count >= expected_columns.size()) return "table kv has extra columns";
        const Column& want = expected_columns[count++];
        if (column_text(info.get(), 1) != want.name || column_text(info.get(), 2) != want.type ||
            sqlite3_column_int(info.get(), 5) != want.primary_key) {
            return "table kv has unexpected column '" + column_text(info.get(), 1) + "'";
        }
    }
    return count == expected_columns.size() ? "" : "table kv is missing columns";
}

// A non-empty problem means the file is refused. needs_table is set only for a database with no
// tables of its own, such as a new file.
struct Layout {
    std::string problem;
    bool needs_table = false;
};

Layout inspect_tables(sqlite3* db) {
    // An underscore matches any character in LIKE, so it is escaped to exclude just the names that
    // really begin with "sqlite_", which SQLite keeps for itself.
    StatementHandle tables =
        prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    if (!tables) return {failure(db, "cannot read its tables")};
    bool has_kv = false;
    bool has_other = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        if (column_text(tables.get(), 0) == "kv") {
            has_kv = true;
        } else {
            has_other = true;
        }
    }
    if (rc != SQLITE_DONE) return {failure(db, "cannot read its tables")};
    // Other tables beside kv are accepted. Without kv they mean that the file belongs to something
    // else, and adding a table to it would be wrong.
    if (has_kv) return {check_columns(db)};
    if (has_other) return {"it holds other tables and no saved values"};
    return {"", true};
}

// A header that asks for a newer file format opens read-only, and only a
// write finds out: try one (rolled back) before the game relies on it.
std::string try_a_write(sqlite3* db) {
    const auto version = query_text(db, "PRAGMA user_version");
    if (!version) return failure(db, "cannot read it");
    const std::string same = "PRAGMA user_version = " + *version;
    if (!exec(db, "BEGIN IMMEDIATE")) return failure(db, "cannot write it");
    const bool wrote = exec(db, same.c_str());
    std::string problem = wrote ? "" : failure(db, "cannot write it");
    exec(db, "ROLLBACK");
    return problem;
}

struct Checked {
    std::string problem;
    bool readable = false;  // passed the checks of its content, so its values can be trusted
};

// Looks before it writes: a file that turns out bad is moved aside as it was found.
Checked validate_then_configure(sqlite3* db) {
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // Until the file is known good, closing it must not fold its WAL in or delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return {"the file is read-only"};
    std::string problem = check_integrity(db);
    if (!problem.empty()) return {problem};
    const Layout layout = inspect_tables(db);
    if (!layout.problem.empty()) return {layout.problem};
    const bool readable = !layout.needs_table;
    problem = configure_writer(db);
    if (problem.empty()) problem = try_a_write(db);
    if (!problem.empty()) return {problem, readable};
    if (layout.needs_table && !exec(db, create_table_sql)) return {failure(db, "cannot create the table")};
    return {"", readable};
}

// Holds either a value or the reason why there is none.
struct Decoded {
    std::optional<StoredValue> value;
    std::string problem;
};

Decoded decode_int(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return {std::nullopt, "integer value missing"};
    // Read at full width so that the range test sees the real number. A 32-bit read would cut
    // 4294967297 down to 1 and accept it.
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return {std::nullopt, "integer out of range"};
    }
    return {static_cast<std::int32_t>(v), ""};
}

// Floats are kept as their 32-bit pattern: a REAL column loses -0.0 and NaN.
Decoded decode_float(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return {std::nullopt, "float bits missing"};
    const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
    // A valid pattern is an unsigned 32-bit number: 1.0 is stored as 1065353216 and -0.0 as
    // 2147483648. Anything outside 0 to 4294967295 cannot have come from bind_row.
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return {std::nullopt, "float bits out of range"};
    return {std::bit_cast<float>(static_cast<std::uint32_t>(bits)), ""};
}

Decoded decode_string(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 4) != SQLITE_TEXT) return {std::nullopt, "string value missing"};
    return {column_text(row, 4), ""};
}

// Storage classes are checked before values are read because SQLite converts on request: text in
// the type column would otherwise read as a number.
Decoded decode_row(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return {std::nullopt, "key is not text"};
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return {std::nullopt, "type code is not a number"};
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    if (type == type_int) return decode_int(row);
    if (type == type_float) return decode_float(row);
    if (type == type_string) return decode_string(row);
    return {std::nullopt, "unknown type code " + std::to_string(type)};
}

// Bounds what a damaged or huge key can add to a log line: a key of 65 bytes is shown as its first
// 64 and three dots.
std::string printable_key(const std::string& key) {
    constexpr std::size_t shown = 64;
    return key.size() <= shown ? key : key.substr(0, shown) + "...";
}

// A bad row costs only its own value: the rest of the save is still good.
std::string read_rows(sqlite3* db, const std::string& path, std::map<std::string, StoredValue>& out) {
    StatementHandle rows = prepare(db, select_sql);
    if (!rows) return failure(db, "cannot read the saved values");
    int skipped = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        Decoded decoded = decode_row(rows.get());
        if (decoded.value) {
            out.insert_or_assign(column_text(rows.get(), 0), std::move(*decoded.value));
        } else if (++skipped <= max_row_warnings) {
            Log::warning("STORE: " + path + ": skipped saved value '" + printable_key(column_text(rows.get(), 0)) +
                         "' (" + decoded.problem + ")");
        }
    }
    if (rc != SQLITE_DONE) return failure(db, "cannot read the saved values");
    if (skipped > max_row_warnings) {
        Log::warning("STORE: " + path + ": skipped " + std::to_string(skipped) + " bad saved values in all");
    }
    return "";
}

// SQLITE_STATIC makes SQLite keep the pointers without copying, so key and value must stay alive
// and unchanged until the statement has run and its bindings are cleared. Parameters not set here
// must already be NULL, which put ensures by clearing them after each row.
void bind_row(sqlite3_stmt* statement, const std::string& key, const StoredValue& value) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, type_int);
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, type_float);
        // Bound as 64 bits because a pattern with the sign bit set does not fit a signed int: -0.0
        // is 2147483648. The REAL copy bound next is not used when loading.
        sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*f));
        sqlite3_bind_double(statement, 4, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, type_string);
        sqlite3_bind_text(statement, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

bool present(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, so a symbolic link with a missing target still counts as present
    // and its name is not taken for free.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string timestamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

constexpr std::array<const char*, 2> side_files{"-wal", "-shm"};

// The side names must be free too, because move_aside renames the WAL and shared-memory files to
// the same base, and a rename may silently replace what is there.
bool name_taken(const std::string& base) {
    if (present(base)) return true;
    for (const char* suffix : side_files) {
        if (present(base + suffix)) return true;
    }
    return false;
}

// The timestamp has a resolution of one second, so a second move within it needs a suffix. The
// first try is the bare name, then "-2", "-3" and so on up to "-1000", after which it gives up.
std::optional<std::string> free_corrupt_name(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestamp_now();
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!name_taken(candidate)) return candidate;
    }
    return std::nullopt;
}

// A WAL left next to a fresh file would be replayed into it, so it must go too.
bool move_side_file(const std::string& from, const std::string& to) {
    if (!present(from)) return true;
    std::error_code ec;
    fs::rename(from, to, ec);
    // Removal is the fallback when the rename fails. It also overwrites ec, so the result is true
    // if either way got the file out of the path.
    if (ec) fs::remove(from, ec);
    return !ec;
}

// Moves the database first and its side files after it under the matching names, so that SQLite
// can still find the WAL of the kept copy. The connection to the file must be closed before this
// is called. Any failure returns nullopt, and open then starts no fresh file.
std::optional<std::string> move_aside(const std::string& path) {
    const auto target = free_corrupt_name(path);
    if (!target) {
        Log::error("STORE: no free name to move " + path + " aside");
        return std::nullopt;
    }
    std::error_code ec;
    fs::rename(path, *target, ec);
    if (ec) {
        Log::error("STORE: cannot move " + path + " aside: " + ec.message());
        return std::nullopt;
    }
    for (const char* suffix : side_files) {
        if (!move_side_file(path + suffix, *target + suffix)) {
            Log::error("STORE: cannot move " + path + suffix + " aside");
            return std::nullopt;
        }
    }
    return target;
}

// Whole path parts, so /saves-old is not inside /saves.
bool inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// SQLite follows links, and would write (or create a file) wherever one
// leads: the save file and its WAL must stay inside the save folder.
std::optional<std::string> link_out_of_folder(const std::string& dir, const std::string& path) {
    std::error_code ec;
    const fs::path folder = fs::canonical(dir, ec);
    for (const std::string& name : {path, path + side_files[0], path + side_files[1]}) {
        if (!fs::is_symlink(fs::symlink_status(name, ec))) continue;
        const std::string what =
            fs::path(name).filename().string() + " is a link to " + fs::read_symlink(name, ec).string();
        const fs::path target = fs::canonical(name, ec);
        if (ec) return what + ", which leads nowhere";
        if (folder.empty() || !inside(target, folder)) return what + ", outside the save folder";
    }
    return std::nullopt;
}

SqliteHandle open_helper_connection(const std::string& path) {
    sqlite3* raw = nullptr;
    // There is no CREATE flag, since the writer has already made the file. NOMUTEX turns off
    // SQLite's own locking, so each connection may be used by just one thread at a time.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Wrapped before rc is tested because a failed open can still return a connection that has to
    // be closed.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) return nullptr;
    // A checkpoint from a connection that has read nothing yet does nothing: read the schema once.
    if (!exec(db.get(), "PRAGMA synchronous=NORMAL") || !exec(db.get(), "PRAGMA wal_autocheckpoint=0") ||
        !exec(db.get(), wal_size_limit_sql) || !exec(db.get(), "SELECT count(*) FROM sqlite_master")) {
        return nullptr;
    }
    return db;
}

}  // namespace

// Runs PASSIVE checkpoints on its own thread and connection. Requests are
// numbered so that a waiter knows its pass started after it asked.
class WalCheckpointer {
public:
    WalCheckpointer(SqliteHandle db, std::mutex& write_mutex)
        : db_(std::move(db)),
          restart_(prepare(db_.get(), restart_sql)),
          write_mutex_(write_mutex),
          thread_([this] { loop(); }) {}

    ~WalCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            // Passes still pending are dropped, and one already running is finished before join
            // returns.
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void request() {
        {
            std::lock_guard lock(mutex_);
            ++requested_;
        }
        wake_.notify_one();
    }

    // Example: a pass with ticket 4 is running when the caller draws 5. Its end sets completed_ to
    // 4, which is not enough, as it may have missed the latest commits. The next pass takes ticket
    // 5 and releases the caller.
    void run_and_wait() {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = ++requested_;
        awaited_ = ticket;
        wake_.notify_one();
        done_.wait(lock, [&] { return completed_ >= ticket; });
    }

    void set_held(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        wake_.notify_one();
    }

    // The last failure seen on the helper thread (SQLITE_OK if none), then forgotten.
    int take_error() { return error_.exchange(SQLITE_OK); }

private:
    // Any one-frame write will do; this one leaves the saved values alone.
    static constexpr const char* restart_sql = "PRAGMA user_version = 1";

    void loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || (requested_ > completed_ && !held_) || awaited_ > completed_; });
            if (stopping_) break;
            // One pass answers for every request made so far: if 5, 6 and 7 arrived during the
            // last pass, this one takes 7 and the three are done together.
            const std::uint64_t ticket = requested_;
            // The mutex is free during the pass, so request() does not wait for disk work. It also
            // means the helper does not hold mutex_ when it tries write_mutex_, while a commit
            // takes them the other way round.
            lock.unlock();
            checkpoint_once();
            lock.lock();
            completed_ = ticket;
            done_.notify_all();
        }
        // Releases any caller still waiting for a pass that will not run now.
        completed_ = requested_;
        done_.notify_all();
    }

    void checkpoint_once() {
        int frames = 0;
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        // SQLITE_BUSY means another connection is in the way at the moment. It is not reported,
        // and a later request tries again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) error_.store(rc);
        // The WAL can start over only when each of its frames is in the database file. With 40
        // frames and 40 copied the restart is tried; with 35 copied, perhaps because of a reader,
        // it is left for a later pass.
        if (rc == SQLITE_OK && frames > 0 && copied == frames) restart_log();
    }

    // The first write after a full checkpoint starts the WAL over and syncs
    // its header. Doing that write here keeps the sync off the game's writes;
    // if the game is writing right now, it does the restart itself.
    void restart_log() {
        std::unique_lock hold(write_mutex_, std::try_to_lock);
        if (!hold || !restart_) return;
        const int rc = sqlite3_step(restart_.get());
        sqlite3_reset(restart_.get());
        if (rc != SQLITE_DONE && rc != SQLITE_BUSY) error_.store(rc);
    }

    SqliteHandle db_;
    StatementHandle restart_;
    std::mutex& write_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    std::uint64_t awaited_ = 0;  // the last request a caller waits for: it runs even while held
    bool held_ = false;
    bool stopping_ = false;
    std::atomic<int> error_{SQLITE_OK};
    std::thread thread_;
};

struct SqliteBackend::Opened {
    std::unique_ptr<SqliteBackend> backend;
    std::string problem;
    bool keep_file = false;
    std::map<std::string, StoredValue> salvaged{};
};

SqliteBackend::SqliteBackend(std::string path) : path_(std::move(path)), flush_at_frames_(wal_hard_cap_frames) {}

// Defined here because the header only declares WalCheckpointer, and destroying the unique_ptr
// needs the full type.
SqliteBackend::~SqliteBackend() = default;

std::unique_ptr<SqliteBackend> SqliteBackend::open(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::error("STORE: cannot create the save folder " + dir + ": " + ec.message());
        return nullptr;
    }
    const std::string path = (fs::path(dir) / file_name).string();
    const bool existed = present(path);
    const auto link = link_out_of_folder(dir, path);
    Opened first = link ? Opened{nullptr, *link} : try_open(path);
    if (first.backend) return std::move(first.backend);
    if (!existed || first.keep_file) {
        Log::error("STORE: cannot use the save file " + path + ": " + first.problem);
        return nullptr;
    }
    Log::warning("STORE: the save file " + path + " is unusable (" + first.problem + ")");
    const auto moved = move_aside(path);
    if (!moved) return nullptr;
    Log::warning("STORE: kept the unusable save file as " + *moved + "; starting with an empty store");
    Opened fresh = try_open(path);
    if (!fresh.backend) {
        Log::error("STORE: cannot create a fresh save file " + path + ": " + fresh.problem);
        return nullptr;
    }
    if (!first.salvaged.empty()) fresh.backend->carry_over(std::move(first.salvaged));
    return std::move(fresh.backend);
}

bool SqliteBackend::writable(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // A folder still to be made needs a writable parent.
        const fs::path parent = fs::path(dir).parent_path();
        return !parent.empty() && fs::is_directory(parent, ec) && access(parent.c_str(), W_OK | X_OK) == 0;
    }
    return may_write_all((fs::path(dir) / file_name).string());
}

std::map<std::string, StoredValue> SqliteBackend::read_only_values(const std::string& dir) {
    std::map<std::string, StoredValue> values;
    const std::string path = (fs::path(dir) / file_name).string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || link_out_of_folder(dir, path)) return values;
    // Read-only opening still wants the WAL's shared memory; a folder that
    // lets nothing be made and a file closed cleanly (no WAL) is read as it stands.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file_uri(path, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        SqliteHandle db(raw);
        if (rc != SQLITE_OK) continue;
        if (std::string(query) == "?immutable=1" && present(path + "-wal")) break;  // would miss the WAL's commits
        values.clear();
        if (read_rows(db.get(), path, values).empty()) return values;
    }
    return values;
}

SqliteBackend::Opened SqliteBackend::try_open(const std::string& path) {
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(path));
    Opened opened = backend->connect();
    if (opened.problem.empty()) opened.backend = std::move(backend);
    return opened;
}

// Opens path_ as this backend's file: checks it, reads its values, starts the helper.
SqliteBackend::Opened SqliteBackend::connect() {
    std::error_code ec;
    if (fs::is_directory(path_, ec)) return {nullptr, "it is a directory"};
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) return {nullptr, failure(raw, "cannot open it")};
    const Checked checked = validate_then_configure(db.get());
    if (!checked.problem.empty()) {
        Opened failed{nullptr, checked.problem, leave_alone(db.get(), path_)};
        if (checked.readable && !failed.keep_file) read_rows(db.get(), path_, failed.salvaged);
        return failed;
    }
    db_ = std::move(db);
    std::string problem = prepare_statements();
    if (problem.empty()) problem = load_rows();
    if (!problem.empty()) {
        Opened failed{nullptr, problem, leave_alone(db_.get(), path_)};
        disconnect();
        return failed;
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    start_checkpointer();
    Log::info("STORE: opened " + path_ + " (" + std::to_string(loaded_.size()) + " values)");
    return {};
}

void SqliteBackend::disconnect() {
    checkpointer_.reset();
    upsert_.reset();
    erase_.reset();
    db_.reset();
    loaded_.clear();
    wal_frames_ = 0;
    frames_at_last_request_ = 0;
    flush_at_frames_ = wal_hard_cap_frames;
    committed_since_request_ = false;
}

// The damaged file is kept as it is: closing must not fold the WAL into it.
bool SqliteBackend::start_over() {
    if (db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    disconnect();
    const auto moved = move_aside(path_);
    if (!moved) return false;
    const Opened fresh = connect();
    if (!fresh.problem.empty()) {
        Log::error("STORE: cannot create a fresh save file " + path_ + ": " + fresh.problem);
        return false;
    }
    Log::warning("STORE: kept the damaged save file as " + *moved + "; saving into a fresh one");
    return true;
}

std::string SqliteBackend::prepare_statements() {
    upsert_ = prepare(db_.get(), upsert_sql);
    erase_ = prepare(db_.get(), erase_sql);
    return upsert_ && erase_ ? "" : failure(db_.get(), "cannot prepare statements");
}

std::string SqliteBackend::load_rows() { return read_rows(db_.get(), path_, loaded_); }

// Values read cleanly from a file that could not be written go into the fresh one.
void SqliteBackend::carry_over(std::map<std::string, StoredValue> values) {
    std::size_t saved = 0;
    for (const auto& [key, value] : values) saved += put(key, value).saved ? 1 : 0;
    Log::warning("STORE: carried " + std::to_string(saved) + " of " + std::to_string(values.size()) +
                 " values over into the fresh save file");
    for (auto& [key, value] : values) loaded_.insert_or_assign(key, std::move(value));
}

void SqliteBackend::start_checkpointer() {
    SqliteHandle helper = open_helper_connection(path_);
    if (!helper) {
        Log::warning("STORE: no helper connection for " + path_ + "; checkpoints will run on writes");
        // Turns SQLite's own checkpoints back on after configure_writer switched them off;
        // otherwise nothing would limit the WAL. They run inside a commit, on the writing thread.
        // This setting and sqlite3_wal_hook share one hook slot, so just one of them may be
        // installed.
        sqlite3_wal_autocheckpoint(db_.get(), 1000);
        return;
    }
    checkpointer_ = std::make_unique<WalCheckpointer>(std::move(helper), write_mutex_);
    // SQLite keeps the raw pointer, so the backend must stay at one address. It lives behind a
    // unique_ptr, and moving that does not move the object.
    sqlite3_wal_hook(db_.get(), &SqliteBackend::on_wal_commit, this);
}

// Runs on the committing thread, inside step_exclusive and with write_mutex_ held, so it must stay
// short and must not wait for the helper.
int SqliteBackend::on_wal_commit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteBackend*>(self)->note_wal_size(frames);
    return SQLITE_OK;
}

void SqliteBackend::note_wal_size(int frames) {
    // Fewer frames than before means the WAL started over.
    if (frames < wal_frames_) {
        frames_at_last_request_ = 0;
        flush_at_frames_ = wal_hard_cap_frames;
    }
    wal_frames_ = frames;
    committed_since_request_ = true;
    if (frames - frames_at_last_request_ >= frames_per_checkpoint) request_checkpoint();
}

void SqliteBackend::request_checkpoint() {
    frames_at_last_request_ = wal_frames_;
    committed_since_request_ = false;
    checkpointer_->request();
}

// The helper's restart write must not meet ours in SQLite's busy handler, which sleeps in whole milliseconds.
int SqliteBackend::step_exclusive(sqlite3_stmt* statement) {
    std::lock_guard hold(write_mutex_);
    return sqlite3_step(statement);
}

std::map<std::string, StoredValue> SqliteBackend::load_all() { return std::exchange(loaded_, {}); }

SaveResult SqliteBackend::put(const std::string& key, const StoredValue& value) {
    if (!db_) return {false, "no save file is open"};
    if (checkpointer_ && wal_frames_ >= flush_at_frames_) {
        flush_wal();
        // Should the WAL still not start over, the next wait is a whole cap away.
        flush_at_frames_ = wal_frames_ + wal_hard_cap_frames;
    }
    sqlite3_stmt* statement = upsert_.get();
    bind_row(statement, key, value);
    const int rc = step_exclusive(statement);
    SaveResult result;
    if (rc != SQLITE_DONE) result = {false, sqlite3_errmsg(db_.get()), found_damage(db_.get(), rc, path_)};
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

void SqliteBackend::cap_file_size(bool cap) {
    if (!db_) return;
    // SQLite raises a limit below the file's size to that size.
    exec(db_.get(), cap ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 1073741823");
}

void SqliteBackend::erase_all() {
    if (!db_) return;
    const int rc = step_exclusive(erase_.get());
    if (rc != SQLITE_DONE) Log::error("STORE: could not erase " + path_ + ": " + sqlite3_errmsg(db_.get()));
    sqlite3_reset(erase_.get());
}

// Nothing new since the last pass means nothing to copy back.
void SqliteBackend::idle() {
    report_checkpoint_errors();
    // Picks up the commits that stayed below the threshold of 32 frames. The request clears the
    // flag, so further idle calls do nothing until the next commit.
    if (checkpointer_ && committed_since_request_) request_checkpoint();
}

void SqliteBackend::hold_background_checkpoints(bool hold) {
    if (checkpointer_) checkpointer_->set_held(hold);
}

void SqliteBackend::flush_wal() {
    if (!db_) return;
    if (checkpointer_) {
        checkpointer_->run_and_wait();
        report_checkpoint_errors();
    } else {
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

// The helper thread does not log; its failures are reported from here.
void SqliteBackend::report_checkpoint_errors() {
    if (!checkpointer_) return;
    if (const int rc = checkpointer_->take_error(); rc != SQLITE_OK) {
        Log::warning("STORE: background checkpoint of " + path_ + " failed: " + sqlite3_errstr(rc));
    }
}

}  // namespace engine
