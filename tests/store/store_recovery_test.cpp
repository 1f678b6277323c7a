// A save file that cannot be used is moved aside, never lost, and the game
// starts with an empty store that works.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;
using store_test::TempDir;

// sqlite3_open creates a file that is not there, so this serves both to edit a save and to make a
// foreign database from nothing. Close any store on the file first if the edit must not meet its
// locks.
void exec_sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real save with enough values to span several pages.
void write_good_save(const TempDir& dir) {
    // The store is closed when this returns, so callers can change the raw bytes without an open
    // connection writing over them. The 300 notes of 100 bytes make about 30,000 bytes, enough for
    // page 3 to exist in scribble_page.
    auto store = Store::open_file(dir.str());
    store->set_int("coins", 10);
    for (int i = 0; i < 300; ++i) store->set_string("note" + std::to_string(i), std::string(100, 'n'));
}

// The seed is fixed, so each run gets the same bytes and a failure can be repeated; a shorter
// result is the beginning of a longer one. The unsigned arithmetic may wrap, and the shift skips
// the low bits, which repeat quickly in such a generator.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

void truncate_save(const TempDir& dir, double fraction) {
    write_good_save(dir);
    const auto size = fs::file_size(dir.save_file());
    fs::resize_file(dir.save_file(), static_cast<std::uintmax_t>(static_cast<double>(size) * fraction));
}

void scribble_page(const TempDir& dir, int page) {
    write_good_save(dir);
    std::string bytes = store_test::read_bytes(dir.save_file());
    // Pages count from zero here: page 3 is bytes 12288 to 16383, leaving the header in page 0
    // intact. The damage is then inside a file that still looks like a database from its start.
    const std::size_t at = static_cast<std::size_t>(page) * 4096;
    // Without this check a save that came out too small would make replace throw or let the file
    // grow.
    ASSERT_LT(at + 4096, bytes.size());
    bytes.replace(at, 4096, garbage(4096));
    store_test::write_bytes(dir.save_file(), bytes);
}

// Tells the test how the kept entry can be compared: bytes for a file, but only the type for a
// directory or for a link that leads to itself.
enum class Kind { file, directory, symlink };

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct BadSave {
    const char* name;
    std::function<void(const TempDir&)> make;
    Kind kind = Kind::file;
    bool has_side_files = false;
};

const std::vector<BadSave>& bad_saves() {
    static const std::vector<BadSave> table = {
        {"garbage", [](const TempDir& d) { store_test::write_bytes(d.save_file(), garbage(5000)); }},
        {"text", [](const TempDir& d) { store_test::write_bytes(d.save_file(), "not a database at all\n"); }},
        {"header_only", [](const TempDir& d) { write_good_save(d); fs::resize_file(d.save_file(), 60); }},
        {"truncated_half", [](const TempDir& d) { truncate_save(d, 0.5); }},
        {"scribbled_page", [](const TempDir& d) { scribble_page(d, 3); }},
        {"directory", [](const TempDir& d) { fs::create_directory(d.save_file()); }, Kind::directory},
        {"symlink_loop", [](const TempDir& d) { fs::create_symlink("save.db", d.save_file()); }, Kind::symlink},
        {"foreign_tables",
         [](const TempDir& d) { exec_sql(d.save_file(), "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        {"wrong_columns",
         [](const TempDir& d) { exec_sql(d.save_file(), "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)"); }},
        {"garbage_with_wal",
         [](const TempDir& d) {
             // The side files are bad as well and must move with the main file; left behind, they
             // would lie beside the fresh save.db under the names SQLite looks for.
             store_test::write_bytes(d.save_file(), garbage(8192));
             store_test::write_bytes(d.path() / "save.db-wal", garbage(4096));
             store_test::write_bytes(d.path() / "save.db-shm", garbage(32768));
         },
         Kind::file, true},
    };
    return table;
}

// The rfind from position 0 is a test for the prefix. An empty part matches any store line of that
// level, so a false result for "" means there was none at all.
bool logged(engine::LogLevel level, const std::string& part) {
    const auto& lines = Log::lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
        return line.level == level && line.text.rfind("STORE: ", 0) == 0 && line.text.find(part) != std::string::npos;
    });
}

// The length is checked before the iterators are made, as they would otherwise run past the end. A
// count of zero is refused, so a name that ends in a bare dash does not pass for a numbered one.
bool digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size() || count == 0) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// save.db.corrupt-YYYYmmdd-HHMMSS, with -N added when that name was taken.
bool is_kept_name(const std::string& name) {
    const std::string prefix = "save.db.corrupt-";
    const std::size_t stamp = prefix.size();
    if (name.rfind(prefix, 0) != 0 || !digits(name, stamp, 8) || name.size() < stamp + 15) return false;
    if (name[stamp + 8] != '-' || !digits(name, stamp + 9, 6)) return false;
    // The prefix has 16 characters, so the date is at 16 to 23, the dash at 24, the time at 25 to
    // 30, and anything more starts at 31. A side file such as one ending in -wal fails here
    // because letters follow the dash.
    const std::size_t rest = stamp + 15;
    return name.size() == rest || (name[rest] == '-' && digits(name, rest + 1, name.size() - rest - 1));
}

std::vector<std::string> kept_files(const TempDir& dir) {
    std::vector<std::string> names = dir.names_starting_with("save.db.corrupt-");
    // The prefix search also returns the -wal and -shm companions; dropping them makes the result
    // one name for each save that was moved aside.
    std::erase_if(names, [](const std::string& name) { return !is_kept_name(name); });
    return names;
}

class StoreRecovery : public ::testing::TestWithParam<BadSave> {};

INSTANTIATE_TEST_SUITE_P(BadSaves, StoreRecovery, ::testing::ValuesIn(bad_saves()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreRecovery, BadFileIsKeptAsideAndAFreshStoreWorks) {
    const BadSave& bad = GetParam();
    TempDir dir;
    bad.make(dir);
    // Read before the store is opened, since opening moves the file away. A directory or a looping
    // link has no bytes to read.
    const std::string original = bad.kind == Kind::file ? store_test::read_bytes(dir.save_file()) : "";
    const std::string original_wal = store_test::read_bytes(dir.path() / "save.db-wal");
    // Some of the makers open a store themselves, so their log lines must not count for the open
    // under test.
    Log::clear();

    auto store = Store::open_file(dir.str());
    // peek tells a missing key from a stored one. Several of the bad files began as good saves
    // with coins in them, and none of that may show up as a half-read value.
    EXPECT_FALSE(store->peek("coins").has_value());
    EXPECT_TRUE(logged(engine::LogLevel::warning, dir.save_file().string()));

    const auto kept = kept_files(dir);
    ASSERT_EQ(kept.size(), 1u);
    const fs::path kept_path = dir.path() / kept[0];
    switch (bad.kind) {
        case Kind::file: EXPECT_EQ(store_test::read_bytes(kept_path), original); break;
        case Kind::directory: EXPECT_TRUE(fs::is_directory(kept_path)); break;
        // is_symlink looks at the link itself. Following it would mislead, because the link says
        // save.db and from its new name leads to the fresh file.
        case Kind::symlink: EXPECT_TRUE(fs::is_symlink(kept_path)); break;
    }
    if (bad.has_side_files) {
        EXPECT_EQ(store_test::read_bytes(kept_path.string() + "-wal"), original_wal);
        EXPECT_TRUE(fs::exists(kept_path.string() + "-shm"));
    }

    store->set_int("after", 7);
    // Assigning alone would open the file a second time before the old store was destroyed. The
    // reset closes it first, so the reopen sees a finished file.
    store.reset();
    Log::clear();
    store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("after"), 7);
    EXPECT_FALSE(logged(engine::LogLevel::warning, ""));
    EXPECT_EQ(kept_files(dir).size(), 1u);
}

TEST(StoreRecoveryNames, ASecondBadFileDoesNotReplaceTheFirst) {
    TempDir dir;
    for (const char* text : {"first bad file", "second bad file"}) {
        store_test::write_bytes(dir.save_file(), text);
        // The returned store is dropped at once, which closes the fresh file before it is removed
        // below.
        Store::open_file(dir.str());
        // Clears the path for the next bad file. Both rounds normally fall within the same second,
        // so the second kept name clashes with the first and needs its -N ending. fs::remove does
        // not mind a side file that is already gone.
        fs::remove(dir.save_file());
        fs::remove(dir.path() / "save.db-wal");
        fs::remove(dir.path() / "save.db-shm");
    }
    std::vector<std::string> contents;
    for (const auto& name : kept_files(dir)) contents.push_back(store_test::read_bytes(dir.path() / name));
    // Sorted so that the comparison does not depend on the order in which the names were listed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// Rows a save might hold after a bad edit or a newer build: each costs only itself.
TEST(StoreBadRows, BadRowsAreSkippedAndTheRestLoads) {
    TempDir dir;
    {
        auto store = Store::open_file(dir.str());
        store->set_int("coins", 10);
        store->set_float("volume", 0.5f);
        store->set_string("mode", "free");
    }
    // The values are key, type, ival, fval and sval, with type 1 for an integer, 2 for a float and
    // 3 for a string. 1099511627776 is 2 to the 40th, too big for 32 bits. A float is read from
    // its bits in ival, so 1.5 in fval alone is not enough and -1 is no valid pattern. The last
    // row has a blob for its key instead of text.
    exec_sql(dir.save_file(),
             "INSERT INTO kv VALUES('unknown_type', 9, 1, NULL, NULL);"
             "INSERT INTO kv VALUES('type_as_text', 'int', 5, NULL, NULL);"
             "INSERT INTO kv VALUES('int_as_text', 1, 'seven', NULL, NULL);"
             "INSERT INTO kv VALUES('int_too_big', 1, 1099511627776, NULL, NULL);"
             "INSERT INTO kv VALUES('float_without_bits', 2, NULL, 1.5, NULL);"
             "INSERT INTO kv VALUES('float_bits_negative', 2, -1, NULL, NULL);"
             "INSERT INTO kv VALUES('string_null', 3, NULL, NULL, NULL);"
             "INSERT INTO kv VALUES(X'6B6579', 1, 5, NULL, NULL);");
    Log::clear();
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("coins"), 10);
    EXPECT_EQ(store->get_float("volume"), 0.5f);
    EXPECT_EQ(store->get_string("mode"), "free");
    for (const char* key : {"unknown_type", "type_as_text", "int_as_text", "int_too_big", "float_without_bits",
                            "float_bits_negative", "string_null", "key"}) {
        EXPECT_FALSE(store->peek(key).has_value()) << key;
    }
    EXPECT_TRUE(logged(engine::LogLevel::warning, "'unknown_type' (unknown type code 9)"));
    EXPECT_TRUE(logged(engine::LogLevel::warning, "'int_too_big' (integer out of range)"));
    // Bad rows do not make the file bad: it stays in place, with nothing moved aside.
    EXPECT_TRUE(kept_files(dir).empty());

    // A later write under a bad key replaces the bad row.
    store->set_int("unknown_type", 3);
    store.reset();
    Log::clear();
    store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("unknown_type"), 3);
    EXPECT_FALSE(logged(engine::LogLevel::warning, "unknown_type"));
}

TEST(StoreBadRows, ManyBadRowsGiveABoundedLog) {
    TempDir dir;
    Store::open_file(dir.str())->set_int("coins", 1);
    std::string sql;
    for (int i = 0; i < 25; ++i) sql += "INSERT INTO kv VALUES('bad" + std::to_string(i) + "', 9, 0, NULL, NULL);";
    exec_sql(dir.save_file(), sql);
    Log::clear();
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("coins"), 1);
    const auto& lines = Log::lines();
    const auto warnings = std::count_if(lines.begin(), lines.end(),
                                        [](const engine::LogLine& l) { return l.level == engine::LogLevel::warning; });
    // 25 bad rows give only 11 warnings, and one of them is the summary with the full count, so a
    // badly damaged save cannot flood the log.
    EXPECT_EQ(warnings, 11);
    EXPECT_TRUE(logged(engine::LogLevel::warning, "skipped 25 bad saved values"));
}

TEST(StoreFallback, UnusableFolderGivesAWorkingMemoryStore) {
    TempDir dir;
    store_test::write_bytes(dir.path() / "plain_file", "x");
    // A folder cannot be made beneath a plain file, whoever runs the test, so this fails even for
    // root, whom permission bits would not stop.
    const std::string folder = (dir.path() / "plain_file" / "saves").string();
    Log::clear();
    auto store = Store::open_file(folder);
    store->set_int("coins", 4);
    EXPECT_EQ(store->get_int("coins"), 4);
    EXPECT_TRUE(logged(engine::LogLevel::error, folder));
    EXPECT_EQ(store_test::read_bytes(dir.path() / "plain_file"), "x");
}

// Another process holding the file is not a sign of damage: leave the file alone.
TEST(StoreFallback, ALockedFileIsNotMovedAside) {
    TempDir dir;
    // Made with plain SQL so that the file has SQLite's default rollback journal. There an
    // exclusive transaction keeps out readers too; in WAL mode they would still get in and the
    // test would show nothing.
    exec_sql(dir.save_file(), "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                              " ival INTEGER, fval REAL, sval TEXT); INSERT INTO kv VALUES('coins', 1, 8, NULL, NULL)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.save_file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::clear();
    auto store = Store::open_file(dir.str());
    store->set_int("levelNo", 2);
    EXPECT_EQ(store->get_int("levelNo"), 2);
    // The game still works from memory, but the locked file has to be reported as an error, since
    // its values could not be loaded.
    EXPECT_TRUE(logged(engine::LogLevel::error, dir.save_file().string()));
    EXPECT_TRUE(kept_files(dir).empty());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the old value is still there, so the run that could not read the file did
    // not replace it.
    EXPECT_EQ(Store::open_file(dir.str())->get_int("coins"), 8);
}

}  // namespace

namespace {

// A good save whose header bytes are then overwritten, as a bad disk or a bad copy would.
struct DamagedHeader {
    const char* name;
    // Pairs of byte offset and new value, written over a good save.
    std::vector<std::pair<std::size_t, char>> bytes;
    bool values_readable;  // whether SQLite still reads the values, so they are carried over
};
// GoogleTest finds this by the type's namespace, so it has to stay beside the struct; without it a
// failure would print the parameter as raw bytes.
void PrintTo(const DamagedHeader& c, std::ostream* os) { *os << c.name; }

class StoreDamagedHeader : public ::testing::TestWithParam<DamagedHeader> {};

INSTANTIATE_TEST_SUITE_P(Headers, StoreDamagedHeader,
                         ::testing::Values(DamagedHeader{"newer_write_version", {{18, 3}}, true},
                                           DamagedHeader{"newer_read_and_write_version", {{18, 3}, {19, 3}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite opens these read-only although the file and its folder are writable:
// the file is damaged, and progress must not be lost on every run after.
TEST_P(StoreDamagedHeader, IsMovedAsideAndAFreshFileKeepsTheProgress) {
    TempDir dir;
    write_good_save(dir);
    std::string bytes = store_test::read_bytes(dir.save_file());
    for (const auto& [at, value] : GetParam().bytes) bytes[at] = value;
    store_test::write_bytes(dir.save_file(), bytes);
    Log::clear();

    auto store = Store::open_file(dir.str());
    // write_good_save stores 10. When SQLite cannot read the file at all, the key is missing and
    // get_int gives 0.
    const int coins = GetParam().values_readable ? 10 : 0;
    EXPECT_EQ(store->get_int("coins"), coins);
    EXPECT_TRUE(logged(engine::LogLevel::warning, dir.save_file().string()));
    const auto kept = kept_files(dir);
    ASSERT_EQ(kept.size(), 1u);
    // The kept file must match the damaged bytes exactly, so carrying the values over may only
    // read from it.
    EXPECT_EQ(store_test::read_bytes(dir.path() / kept[0]), bytes);

    Log::clear();
    store->set_int("levelNo", 4);
    EXPECT_TRUE(store->saving());
    EXPECT_FALSE(logged(engine::LogLevel::error, ""));
    store.reset();
    store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("levelNo"), 4);
    EXPECT_EQ(store->get_int("coins"), coins);
    // The second open is quiet, so the fresh file has a sound header and the move is not repeated
    // at every start.
    EXPECT_FALSE(logged(engine::LogLevel::warning, ""));
    EXPECT_EQ(kept_files(dir).size(), 1u);
}

// Where a save file link may lead: only inside its own folder.
enum class LinkTarget { missing_outside, existing_outside, wal_outside };

struct LinkCase {
    const char* name;
    LinkTarget target;
    // Text that the warning for this case must contain, so that a move for some other reason does
    // not pass.
    const char* logged;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class StoreSaveLink : public ::testing::TestWithParam<LinkCase> {};

INSTANTIATE_TEST_SUITE_P(Links, StoreSaveLink,
                         ::testing::Values(LinkCase{"dangling", LinkTarget::missing_outside, "which leads nowhere"},
                                           LinkCase{"to_a_save_elsewhere", LinkTarget::existing_outside,
                                                    "outside the save folder"},
                                           LinkCase{"wal_elsewhere", LinkTarget::missing_outside, "save.db-wal is a link"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreSaveLink, IsMovedAsideAndNothingIsWrittenWhereItLeads) {
    const LinkCase& c = GetParam();
    TempDir dir;
    TempDir elsewhere;
    // Never created by the test, so a link to it dangles, and the file would come into being if
    // anything wrote through the link.
    const fs::path target = elsewhere.path() / "other.db";
    if (c.target == LinkTarget::existing_outside) write_good_save(elsewhere);
    const fs::path outside = c.target == LinkTarget::existing_outside ? elsewhere.save_file() : target;
    const std::string before = store_test::read_bytes(outside);
    // The case is recognised by its name, so the text here and in the table above must change
    // together.
    const bool wal = std::string(c.name) == "wal_elsewhere";
    if (wal) write_good_save(dir);
    // In the WAL case a good save.db stays a real file and only its side file is a link.
    // create_symlink fails if the name is taken, so this relies on write_good_save having closed
    // its store, at which SQLite removes the WAL.
    fs::create_symlink(outside, wal ? fs::path(dir.path() / "save.db-wal") : dir.save_file());
    Log::clear();

    auto store = Store::open_file(dir.str());
    store->set_int("levelNo", 2);
    EXPECT_TRUE(store->saving());
    EXPECT_TRUE(logged(engine::LogLevel::warning, c.logged));
    const auto kept = kept_files(dir);
    ASSERT_EQ(kept.size(), 1u);
    // kept_files lists main files only, so the moved WAL link is looked up by adding its ending to
    // the kept name.
    EXPECT_TRUE(fs::is_symlink(dir.path() / (wal ? kept[0] + "-wal" : kept[0])));
    EXPECT_FALSE(fs::is_symlink(dir.save_file()));
    // Closing may still write to the file, so the checks on the link's target come after it.
    store.reset();

    EXPECT_EQ(fs::exists(outside), c.target == LinkTarget::existing_outside);
    EXPECT_EQ(store_test::read_bytes(outside), before);
    // SQLite places a WAL beside the file a link leads to, so one here would show that the target
    // had been opened for writing.
    EXPECT_FALSE(fs::exists(outside.string() + "-wal"));
    EXPECT_EQ(Store::open_file(dir.str())->get_int("levelNo"), 2);
}

TEST(StoreSaveLinks, ALinkInsideTheFolderIsUsed) {
    TempDir dir;
    write_good_save(dir);
    fs::rename(dir.save_file(), dir.path() / "real.db");
    // The relative target is resolved from the link's own folder, so it stays inside the save
    // folder, unlike the links in the cases above.
    fs::create_symlink("real.db", dir.save_file());
    Log::clear();
    auto store = Store::open_file(dir.str());
    EXPECT_EQ(store->get_int("coins"), 10);
    EXPECT_TRUE(kept_files(dir).empty());
    EXPECT_FALSE(logged(engine::LogLevel::warning, ""));
}

}  // namespace
