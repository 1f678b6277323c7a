#pragma once
// The saved store: 32-bit integers, 32-bit floats and strings under
// case-sensitive keys. A missing key, or one stored with another type, reads
// as the reader's default. Every write is durable before the call returns;
// reads come from an in-memory copy.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <variant>

namespace engine {

using StoredValue = std::variant<std::int32_t, float, std::string>;

// What one write came to.
struct SaveResult {
    bool saved = true;
    std::string problem;   // why it did not reach the disk
    bool damaged = false;  // the file itself is bad: starting over may help, waiting will not
};

// Where values go when written. The store keeps the in-memory copy; a
// backend only persists.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual std::map<std::string, StoredValue> load_all() = 0;
    virtual SaveResult put(const std::string& key, const StoredValue& value) = 0;
    // Removes everything (tests and the QA runner only; the game never deletes).
    virtual void erase_all() = 0;
    // A quiet moment (a scene load): a good time for maintenance work.
    virtual void idle() {}
    // After a write found the file damaged: keep it aside and go on with an
    // empty one. False when that is not possible.
    virtual bool start_over() { return false; }
};

class Store {
public:
    explicit Store(std::unique_ptr<StoreBackend> backend);
    ~Store();

    std::int32_t get_int(const std::string& key, std::int32_t fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, std::int32_t value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);

    // For tools and tests, not the game: what is stored under a key, if anything.
    std::optional<StoredValue> peek(const std::string& key) const;
    void clear_all();
    void idle();
    // False from a write that failed until one succeeds again; meanwhile
    // progress lives only in memory and must not be reported as saved.
    // The fault is logged once, and its end once, when the values written
    // meanwhile have been saved after all.
    bool saving() const { return unsaved_.empty(); }

    // An in-memory store with no file behind it.
    static std::unique_ptr<Store> in_memory();
    // The store file under dir (created if needed). A file that cannot be
    // opened or is corrupt is moved aside and an empty store is started. In
    // a folder that cannot be written the store starts from the values it
    // can still read there, every write fails (so saving() is false), and
    // the first write after the folder becomes writable saves them all.
    static std::unique_ptr<Store> open_file(const std::string& dir);

private:
    void put(const std::string& key, StoredValue value);
    void write_through(const std::string& key);
    SaveResult start_over(const SaveResult& failed);
    void save_the_unsaved();
    std::unique_ptr<StoreBackend> backend_;
    std::map<std::string, StoredValue> values_;
    // Keys whose last write did not reach the disk.
    std::set<std::string> unsaved_;
    std::uint64_t failed_writes_ = 0;
    // Once per run: a disk that damages every fresh file must not fill the folder with kept copies.
    bool started_over_ = false;
};

// $XDG_DATA_HOME/busgame, else ~/.local/share/busgame.
std::string default_save_dir();

}  // namespace engine
