// Any bytes as save.db: opening must never crash, and a write after it must
// be there when the file is opened again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

// One directory per process, emptied before each input.
class FuzzDir {
public:
    FuzzDir() {
        std::string pattern = (fs::temp_directory_path() / "busgame-store-fuzz-XXXXXX").string();
        // Without a directory there is nothing to test, so the process stops here rather than run
        // on a wrong path.
        if (!mkdtemp(pattern.data())) abort();
        path_ = pattern;
    }
    ~FuzzDir() {
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Removes whatever lies in the directory, not just save.db, so files left beside it cannot
    // affect the next input. The directory itself stays.
    void empty() const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

FuzzDir& fuzz_dir() {
    static FuzzDir dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::set_echo_level(engine::LogLevel::error);
    const FuzzDir& dir = fuzz_dir();
    dir.empty();
    {
        std::ofstream out(dir.path() / "save.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = engine::Store::open_file(dir.path().string());
        store->get_int("rewardedCoins");
        store->get_float("volume", 1.0f);
        store->get_string("sceneToLoad");
        store->peek("levelNo");
        store->set_int("levelNo", 3);
        if (store->get_int("levelNo") != 3) abort();
        // The folder is ours and writable: whatever the file held, the write must reach the disk.
        if (!store->saving()) abort();
    }
    // Reading back from memory proves nothing: the next run must find the write.
    if (engine::Store::open_file(dir.path().string())->get_int("levelNo") != 3) abort();
    engine::Log::clear();
    return 0;
}
