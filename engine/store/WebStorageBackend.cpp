/*
 * Keeps saved values in the browser's localStorage through small JavaScript functions built in
 * with EM_JS. open_web_storage tries the storage out first and hands out a backend only when that
 * works. Text comes back from JavaScript as malloc'd C strings, which take() copies and frees, so
 * each returned pointer must go through it exactly once. Loading, saving and erasing keep to names
 * under one shared prefix.
 */
#include "engine/store/WebStorageBackend.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredText.h"

namespace engine {

namespace {

constexpr const char* kPrefix = "busgame/";

// Touching localStorage can itself throw when the page is denied it, and a write can throw where a
// read would not, so a real write and removal are tried.
EM_JS(int, web_storage_usable, (), {
    try {
        var probe = "busgame/.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, web_storage_count, (), { return localStorage.length; });

// The name or value of entry i as a new C string (the caller frees it); 0 when gone.
EM_JS(char*, web_storage_at, (int i, int want_value), {
    var key = localStorage.key(i);
    if (key === null) return 0;
    var s = want_value ? localStorage.getItem(key) : key;
    if (s === null) return 0;
    var n = lengthBytesUTF8(s) + 1;
    var at = _malloc(n);
    if (at) stringToUTF8(s, at, n);
    return at;
});

// 0 when written; otherwise the browser's reason as a new C string.
EM_JS(char*, web_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        var s = String(e && e.name ? e.name + ": " + e.message : e);
        var n = lengthBytesUTF8(s) + 1;
        var at = _malloc(n);
        if (at) stringToUTF8(s, at, n);
        return at;
    }
});

// Names are collected first and removed afterwards: removing an entry renumbers the others, so
// deleting inside the loop would skip some.
EM_JS(void, web_storage_remove_prefixed, (const char* prefix), {
    var p = UTF8ToString(prefix);
    var doomed = [];
    for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k !== null && k.indexOf(p) === 0) doomed.push(k);
    }
    doomed.forEach(function(k) { localStorage.removeItem(k); });
});

// Null becomes an empty string, so callers see a vanished entry and an empty one alike.
std::string take(char* text) {
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

class WebStorageBackend : public StoreBackend {
public:
    std::map<std::string, StoredValue> load_all() override {
        std::map<std::string, StoredValue> out;
        const std::string prefix(kPrefix);
        const int count = web_storage_count();
        for (int i = 0; i < count; ++i) {
            const std::string name = take(web_storage_at(i, 0));
            // localStorage belongs to the whole origin, so entries of other pages turn up here
            // too. A name shorter than the prefix, or an empty one, simply compares unequal.
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string key = name.substr(prefix.size());
            if (key.empty()) continue;
            StoredValue value;
            std::string error;
            if (parse_stored_text(take(web_storage_at(i, 1)), value, error))
                out[key] = value;
            else
                Log::warning("STORE: ignored the saved value of '" + key + "': " + error);
        }
        return out;
    }

    SaveResult put(const std::string& key, const StoredValue& value) override {
        const std::string name = kPrefix + key;
        // The temporary from stored_text lives until the end of this statement, so its c_str()
        // stays valid during the call.
        const std::string problem = take(web_storage_set(name.c_str(), stored_text(value).c_str()));
        SaveResult result;
        if (!problem.empty()) {
            result.saved = false;
            result.problem = "the browser refused to save: " + problem;
        }
        return result;
    }

    void erase_all() override { web_storage_remove_prefixed(kPrefix); }
};

}  // namespace

std::unique_ptr<StoreBackend> open_web_storage() {
    if (!web_storage_usable()) return nullptr;
    return std::make_unique<WebStorageBackend>();
}

}  // namespace engine
