#pragma once
// Web addresses the game hands to the browser: which ones are acceptable,
// and how the store addresses are put together from the settings.
#include <string>

namespace engine {

struct PlatformSettings;

struct LinkCheck {
    bool ok = false;
    std::string reason;  // why a link was refused; empty when ok
};

// Only plain http and https addresses with a host and printable characters
// pass; anything else (file:, javascript:, blanks, control characters,
// credentials in the address) is refused with the reason.
LinkCheck check_link(const std::string& url);

// Percent-encodes everything but the unreserved characters of RFC 3986.
std::string url_encode(const std::string& text);

// "https://" + host + path + "?id=" + encoded id.
std::string store_url(const std::string& host, const std::string& path, const std::string& id);

// The game's own listing, the maker's page in the store, the maker's
// developer page, and the privacy page.
std::string listing_url(const PlatformSettings& settings);
std::string maker_page_url(const PlatformSettings& settings);
std::string developer_page_url(const PlatformSettings& settings);
std::string privacy_url(const PlatformSettings& settings);

// A shortened copy that is safe to put in a log line.
std::string printable_for_log(const std::string& text);

}  // namespace engine
