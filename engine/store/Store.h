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
#include <variant>

namespace engine {

using StoredValue = std::variant<std::int32_t, float, std::string>;

// Where values go when written. The store keeps the in-memory copy; a
// backend only persists.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual std::map<std::string, StoredValue> load_all() = 0;
    virtual void put(const std::string& key, const StoredValue& value) = 0;
    // Removes everything (tests and the QA runner only; the game never deletes).
    virtual void erase_all() = 0;
    // A quiet moment (a scene load): a good time for maintenance work.
    virtual void idle() {}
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

    // An in-memory store with no file behind it.
    static std::unique_ptr<Store> in_memory();
    // The store file under dir (created if needed). A file that cannot be
    // opened or is corrupt is moved aside and an empty store is started.
    static std::unique_ptr<Store> open_file(const std::string& dir);

private:
    void put(const std::string& key, StoredValue value);
    std::unique_ptr<StoreBackend> backend_;
    std::map<std::string, StoredValue> values_;
};

// $XDG_DATA_HOME/busgame, else ~/.local/share/busgame.
std::string default_save_dir();

}  // namespace engine
