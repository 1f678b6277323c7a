/*
 * Screens web addresses before they leave the program and builds the addresses of the store pages.
 * check_link tests the whole text first, then the scheme, then cuts out the part between the
 * scheme and the path and passes it to check_authority, which ends in check_port; the first failed
 * test decides the reason returned. The builders join settings into an address and do not call
 * check_link, so their results still have to pass it. No function here keeps state between calls.
 */
#include "engine/platform/Links.h"

#include <cctype>
#include <cstdio>

#include "engine/platform/PlatformSettings.h"

namespace engine {

namespace {
constexpr std::size_t kMaxLinkLength = 2048;

// Only text is folded to lower case, so prefix must be given in lower case. A text shorter than
// the prefix gives false.
bool starts_with_nocase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Characters that RFC 3986 never allows in an address, printable or not.
bool forbidden_char(unsigned char c) {
    // Bytes from 0x80 up are refused too, so a UTF-8 letter passes only when it is already
    // percent-encoded.
    if (c <= 0x20 || c >= 0x7f) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}': return true;
        default: return false;
    }
}

LinkCheck refuse(std::string reason) { return LinkCheck{false, std::move(reason)}; }

// No port, or one from 1 to 65535 (leading zeros are allowed).
LinkCheck check_port(const std::string& port) {
    if (port.empty()) return LinkCheck{true, {}};
    // Five digits keep value at 99999 or less, so the sum below cannot overflow. The limit counts
    // leading zeros: "00080" is port 80, "000080" is refused.
    if (port.size() > 5) return refuse("bad port");
    long value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return refuse("bad port");
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return refuse("port outside 1 to 65535");
    return LinkCheck{true, {}};
}

LinkCheck check_authority(const std::string& authority) {
    if (authority.empty()) return refuse("no host");
    // Tested before the split at the colon, so "user:word@host" gets this reason and not "bad
    // port".
    if (authority.find('@') != std::string::npos) return refuse("credentials in the address");
    std::string host = authority;
    std::string port;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return refuse("unclosed bracket in the host");
        // For "[::1]:8080" close is 4, host becomes "::1" and rest ":8080", which leaves port
        // "8080".
        host = authority.substr(1, close - 1);
        for (char c : host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return refuse("bad character in the host");
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return refuse("bad character after the host");
            port = rest.substr(1);
            if (port.empty()) return refuse("empty port");
        }
    } else {
        // The split is at the first colon. A second one ends up in port, where check_port refuses
        // it, so an IPv6 host needs its brackets.
        const std::size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return refuse("empty port");
        }
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
                return refuse("bad character in the host");
        if (host.front() == '.' || host.front() == '-') return refuse("bad start of the host");
    }
    if (host.empty()) return refuse("no host");
    return check_port(port);
}
}  // namespace

LinkCheck check_link(const std::string& url) {
    if (url.empty()) return refuse("empty address");
    if (url.size() > kMaxLinkLength) return refuse("address too long");
    for (char c : url)
        if (forbidden_char(static_cast<unsigned char>(c))) return refuse("blank, control or unsafe character");
    std::size_t rest = 0;
    if (starts_with_nocase(url, "https://"))
        rest = 8;
    else if (starts_with_nocase(url, "http://"))
        rest = 7;
    else
        return refuse("not an http or https address");
    const std::size_t end = url.find_first_of("/?#", rest);
    return check_authority(url.substr(rest, end == std::string::npos ? std::string::npos : end - rest));
}

std::string url_encode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The bytes are taken as unsigned because isalnum is undefined for negative values and %02X
    // would print them with extra digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the percent sign, two hex digits and the closing zero; a space becomes
            // "%20".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Only id is encoded. host and path go in unchanged, so they must already be in address form.
std::string store_url(const std::string& host, const std::string& path, const std::string& id) {
    return "https://" + host + path + "?id=" + url_encode(id);
}

std::string listing_url(const PlatformSettings& s) { return store_url(s.store_host, "/store/apps/details", s.app_id); }
std::string maker_page_url(const PlatformSettings& s) {
    return store_url(s.store_host, "/store/apps/developer", s.developer_name);
}
std::string developer_page_url(const PlatformSettings& s) {
    return store_url(s.developer_page_host, "/store/apps/dev", s.developer_id);
}
std::string privacy_url(const PlatformSettings& s) { return s.privacy_url; }

// The limit counts bytes read, not written: an escaped byte takes four characters, so the result
// has at most 200 * 4 + 3 = 803. Line breaks are escaped, which keeps the text on one log line.
std::string printable_for_log(const std::string& text) {
    constexpr std::size_t kMax = 200;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (text.size() > kMax) out += "...";
    return out;
}

}  // namespace engine
