#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Links.h"
#include "engine/platform/PlatformSettings.h"

using engine::check_link;

TEST(LinkCheck, AcceptsPlainWebAddresses) {
    const char* good[] = {
        "https://example.org",
        "https://example.org/",
        "http://example.org/path/page.html?q=1&r=two#part",
        "HTTPS://EXAMPLE.ORG/Store",
        "https://store.example.org:8443/store/apps/details?id=org.example.busgame",
        "https://[::1]:8080/",
        "https://example.org/a;b?x=$(id)&y='q'",
        "https://example.org/%20encoded",
    };
    for (const char* url : good) {
        const auto check = check_link(url);
        EXPECT_TRUE(check.ok) << url << ": " << check.reason;
        EXPECT_TRUE(check.reason.empty());
    }
}

TEST(LinkCheck, RefusesEverythingElseWithAReason) {
    const std::string cases[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://example.org/%0Aalert(1)",
        "mailto:someone@example.org",
        "ftp://example.org/",
        "data:text/html,hello",
        "example.org",
        "//example.org/",
        "http:/example.org",
        "https://",
        "https:///path",
        "https://?q",
        "https://exa mple.org/",
        " https://example.org/",
        "https://example.org/ ",
        "https://example.org/\n",
        "https://example.org/\r\nSet-Cookie: x",
        "https://example.org/\tx",
        std::string("https://example.org/\0x", 22),
        "https://example.org/\x7f",
        "https://example.org/\xc3\xa9",
        "https://example.org/\"onclick",
        "https://example.org/<script>",
        "https://example.org/`id`",
        "https://example.org/a\\b",
        "https://user:pass@example.org/",
        "https://example.org@evil.example/",
        "https://-flag.example.org/",
        "https://.example.org/",
        "https://example.org:/",
        "https://example.org:80a/",
        "https://example.org:123456/",
        "https://[::1/",
        "https://exa_mple.org/",
        "https://example.org/" + std::string(2100, 'a'),
    };
    for (const std::string& url : cases) {
        const auto check = check_link(url);
        EXPECT_FALSE(check.ok) << engine::printable_for_log(url);
        EXPECT_FALSE(check.reason.empty()) << engine::printable_for_log(url);
    }
}

// A port is a number from 1 to 65535; anything else would reach the opener as a bad address.
TEST(LinkCheck, PortsMustBeInRange) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org:1/", true},         {"https://example.org:65535/", true},
        {"https://[::1]:443/", true},             {"https://example.org:0/", false},
        {"https://example.org:00000/", false},    {"https://example.org:65536/", false},
        {"https://example.org:99999/", false},    {"https://[::1]:99999/", false},
        {"https://[::1]:0", false},
    };
    for (const Case& c : cases) {
        const auto check = check_link(c.url);
        EXPECT_EQ(check.ok, c.ok) << c.url << ": " << check.reason;
        if (!c.ok) EXPECT_EQ(check.reason, "port outside 1 to 65535") << c.url;
    }
}

TEST(UrlEncode, KeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"org.example.busgame", "org.example.busgame"},
        {"A-Z_a~z.0-9", "A-Z_a~z.0-9"},
        {"Example Bus Works", "Example%20Bus%20Works"},
        {"a&b=c#d?e", "a%26b%3Dc%23d%3Fe"},
        {"100%", "100%25"},
        {"/path+", "%2Fpath%2B"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::url_encode(c.in), c.out) << c.in;
}

TEST(StoreAddresses, AreBuiltFromTheSettings) {
    engine::PlatformSettings s;
    s.store_host = "store.example.org";
    s.developer_page_host = "games.example.net";
    s.app_id = "org.example.busgame";
    s.developer_name = "Example Bus Works";
    s.developer_id = "12345";
    s.privacy_url = "https://privacy.example.org/";
    EXPECT_EQ(engine::listing_url(s), "https://store.example.org/store/apps/details?id=org.example.busgame");
    EXPECT_EQ(engine::maker_page_url(s), "https://store.example.org/store/apps/developer?id=Example%20Bus%20Works");
    EXPECT_EQ(engine::developer_page_url(s), "https://games.example.net/store/apps/dev?id=12345");
    EXPECT_EQ(engine::privacy_url(s), "https://privacy.example.org/");
    for (const std::string& url : {engine::listing_url(s), engine::maker_page_url(s), engine::developer_page_url(s)})
        EXPECT_TRUE(check_link(url).ok) << url;
}

TEST(StoreAddresses, AnIdCannotAddToTheQuery) {
    engine::PlatformSettings s;
    s.app_id = "game&id=other#x";
    const std::string url = engine::listing_url(s);
    EXPECT_EQ(url.substr(url.find('?')), "?id=game%26id%3Dother%23x");
    EXPECT_TRUE(check_link(url).ok);
}
