#pragma once
// Where the outbound links point: store and web hosts and the ids the store
// addresses carry. Read from the content folder's settings.json; anything
// missing or bad keeps its built-in placeholder.
#include <string>

namespace engine {

struct PlatformSettings {
    std::string store_host = "store.example.org";
    std::string developer_page_host = "store.example.org";
    std::string app_id = "org.example.busgame";
    std::string developer_name = "Example Bus Works";  // the maker's name in the store
    std::string developer_id = "5550000000000000001";
    std::string privacy_url = "https://privacy.example.org/";
    // Program that hands an address to the browser. Set from code only (tests
    // point it elsewhere), never from a content file.
    std::string opener = "xdg-open";
};

// Applies every good key of the JSON text to `out`; a key that is missing,
// unknown or bad is reported in `error` (all problems, "; "-separated) and
// leaves that setting as it was. False when anything was reported.
bool parse_platform_settings(const std::string& text, const std::string& label, PlatformSettings& out,
                             std::string& error);
// The same for a file; a file that cannot be read changes nothing.
bool load_platform_settings(const std::string& path, PlatformSettings& out, std::string& error);

}  // namespace engine
