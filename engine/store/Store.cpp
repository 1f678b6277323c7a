#include "engine/store/Store.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/WebStorageBackend.h"
#else
#include "engine/store/SqliteBackend.h"
#endif

namespace engine {

namespace {

class MemoryBackend : public StoreBackend {
public:
    std::map<std::string, StoredValue> load_all() override { return {}; }
    SaveResult put(const std::string&, const StoredValue&) override { return {}; }
    void erase_all() override {}
};

// A value saved under another type counts as absent: a key holding the integer 3 gives the
// fallback when read as a float.
template <typename T>
T read_as(const std::map<std::string, StoredValue>& values, const std::string& key, const T& fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

// Floats compare by bits so that -0.0 over 0.0 (or one NaN over another) still counts as a change.
bool same_value(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // memcpy rather than std::bit_cast, which not every standard library has yet.
        std::uint32_t bits_a = 0, bits_b = 0;
        std::memcpy(&bits_a, fa, sizeof bits_a);
        std::memcpy(&bits_b, &std::get<float>(b), sizeof bits_b);
        return bits_a == bits_b;
    }
    return a == b;
}

std::string shortened(const std::string& key) {
    constexpr std::size_t shown = 64;
    return key.size() <= shown ? key : key.substr(0, shown) + "...";
}

#ifdef __EMSCRIPTEN__
// No storage at all: every write says so, so no progress is reported as saved.
class NowhereBackend : public StoreBackend {
public:
    std::map<std::string, StoredValue> load_all() override { return {}; }
    SaveResult put(const std::string&, const StoredValue&) override {
        return {false, "this browser keeps no local storage for the page"};
    }
    void erase_all() override {}
};
#else
// A save folder the game cannot write (read-only media, permissions taken
// away, no room for a file): the player still sees the progress saved there,
// every write reports that it was not saved, and the first write after the
// folder can be written again opens the file and saves what memory holds.
class WaitingForFolderBackend : public StoreBackend {
public:
    explicit WaitingForFolderBackend(std::string dir)
        : dir_(std::move(dir)), values_(SqliteBackend::read_only_values(dir_)) {}
    std::map<std::string, StoredValue> load_all() override { return std::exchange(values_, {}); }
    SaveResult put(const std::string& key, const StoredValue& value) override {
        if (!file_) try_to_open();
        if (!file_) return {false, "the save folder " + dir_ + " cannot be written"};
        return file_->put(key, value);
    }
    void erase_all() override {
        if (file_) file_->erase_all();
    }
    void idle() override {
        if (file_) file_->idle();
    }
    bool start_over() override { return file_ && file_->start_over(); }

private:
    // Asking the folder costs two system calls. An open that fails although
    // the folder looks writable (a full disk) logs why, so it is retried only
    // after a growing pause.
    void try_to_open() {
        const auto now = std::chrono::steady_clock::now();
        if (now < next_try_ || !SqliteBackend::writable(dir_)) return;
        file_ = SqliteBackend::open(dir_);
        if (file_) {
            file_->load_all();  // what this run already holds in memory is newer
            Log::info("STORE: the save folder " + dir_ + " can be written again");
            return;
        }
        next_try_ = now + pause_;
        pause_ = std::min(pause_ * 2, std::chrono::seconds(600));
    }

    std::string dir_;
    std::map<std::string, StoredValue> values_;
    std::unique_ptr<SqliteBackend> file_;
    std::chrono::steady_clock::time_point next_try_{};
    std::chrono::seconds pause_{5};
};
#endif

std::unique_ptr<StoreBackend> open_sqlite(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // In a page the save lives in the browser's local storage, whatever the folder.
    auto backend = open_web_storage();
    if (!backend) Log::error("STORE: this browser keeps no local storage for the page (" + dir + ")");
    return backend;
#else
    try {
        return SqliteBackend::open(dir);
    } catch (const std::exception& e) {
        Log::error("STORE: could not open the save file in " + dir + ": " + e.what());
    } catch (...) {
        Log::error("STORE: could not open the save file in " + dir);
    }
    return nullptr;
#endif
}

}  // namespace

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    // Replaces a null backend here, so the other methods can use backend_ without checking it.
    if (!backend_) backend_ = std::make_unique<MemoryBackend>();
    values_ = backend_->load_all();
}

Store::~Store() = default;

std::int32_t Store::get_int(const std::string& key, std::int32_t fallback) const {
    return read_as(values_, key, fallback);
}

float Store::get_float(const std::string& key, float fallback) const {
    return read_as(values_, key, fallback);
}

std::string Store::get_string(const std::string& key, const std::string& fallback) const {
    return read_as(values_, key, fallback);
}

void Store::set_int(const std::string& key, std::int32_t value) { put(key, value); }
void Store::set_float(const std::string& key, float value) { put(key, value); }
void Store::set_string(const std::string& key, const std::string& value) { put(key, value); }

std::optional<StoredValue> Store::peek(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Store::clear_all() {
    values_.clear();
    unsaved_.clear();
    backend_->erase_all();
}

void Store::idle() { backend_->idle(); }

// Settings screens write the same value every frame; only a change costs a commit.
void Store::put(const std::string& key, StoredValue value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (same_value(it->second, value)) return;
        it->second = std::move(value);
    }
    write_through(key);
}

// A full disk fails every write: one line says so, not one per write.
void Store::write_through(const std::string& key) {
    SaveResult result = backend_->put(key, values_.at(key));
    if (result.damaged && !started_over_) result = start_over(result);
    if (!result.saved) {
        if (unsaved_.empty())
            Log::error("STORE: could not save '" + shortened(key) + "': " + result.problem +
                       "; progress is kept in memory and saved once writing works again");
        ++failed_writes_;
        unsaved_.insert(key);
        return;
    }
    if (unsaved_.empty()) return;
    unsaved_.erase(key);
    save_the_unsaved();
}

// A damaged file stays behind as it was; the fresh one gets every value in memory.
SaveResult Store::start_over(const SaveResult& failed) {
    Log::warning("STORE: a write found the save file damaged (" + failed.problem +
                 "); starting a fresh one with the values in memory");
    started_over_ = true;
    if (!backend_->start_over()) return {false, failed.problem};
    for (const auto& [key, value] : values_) {
        const SaveResult result = backend_->put(key, value);
        if (!result.saved) return {false, result.problem};
    }
    return {};
}

// The first write that works again saves what the fault held back.
void Store::save_the_unsaved() {
    while (!unsaved_.empty()) {
        const auto first = unsaved_.begin();
        if (!backend_->put(*first, values_.at(*first)).saved) return;
        unsaved_.erase(first);
    }
    Log::info("STORE: saving works again; every value is saved (" + std::to_string(failed_writes_) +
              " writes had failed)");
    failed_writes_ = 0;
}

std::unique_ptr<Store> Store::in_memory() { return std::make_unique<Store>(std::make_unique<MemoryBackend>()); }

std::unique_ptr<Store> Store::open_file(const std::string& dir) {
    std::unique_ptr<StoreBackend> backend = open_sqlite(dir);
    if (!backend) {
#ifdef __EMSCRIPTEN__
        Log::error("STORE: no usable save file in " + dir + "; progress will not be kept after this run");
        backend = std::make_unique<NowhereBackend>();
#else
        Log::error("STORE: no usable save file in " + dir +
                   "; playing from the values it still reads, and saving once the folder can be written");
        backend = std::make_unique<WaitingForFolderBackend>(dir);
#endif
    }
    return std::make_unique<Store>(std::move(backend));
}

std::string default_save_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would depend on the folder the game was started
    // from.
    if (xdg && std::filesystem::path(xdg).is_absolute()) return (std::filesystem::path(xdg) / "busgame").string();
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the current folder. With HOME=/h the result is
    // /h/.local/share/busgame.
    const std::filesystem::path base = home && *home ? home : ".";
    return (base / ".local" / "share" / "busgame").string();
}

}  // namespace engine
