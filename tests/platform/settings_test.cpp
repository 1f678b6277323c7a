/*
 * Checks how JSON text becomes a PlatformSettings, through parse_platform_settings for text in
 * memory and through the two loaders for files on disk. Two kinds of failure are kept apart: text
 * that is not a JSON object leaves the settings untouched, while a missing, bad or unknown key is
 * reported and the good keys still apply. Both return false, so a false result alone does not mean
 * that nothing changed. The variants with one bad key are cut from kGood by good_with, and the
 * last test reads its error from the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/store/Store.h"

using engine::PlatformSettings;

namespace {
// good_with edits this text by plain searching, so no value here may contain a comma or a closing
// brace, and the last key must have another before it.
const char* kGood = R"({"store_host": "apps.example.com", "developer_page_host": "dev.example.com",
    "app_id": "com.example.bus", "developer_name": "Bus Makers", "developer_id": "77",
    "privacy_url": "https://example.com/"})";

// The good file with one key's text replaced (or the key removed when `with` is null).
std::string good_with(const std::string& key, const char* with) {
    // `with` is pasted in as raw JSON, so a string brings its own quotes: for store_host, 42 gives
    // a number and "\"\"" an empty string. The key must be one that kGood has.
    std::string text = kGood;
    const std::size_t start = text.find("\"" + key + "\"");
    // The search starts at the key's own colon and stops at the first comma or brace, so the colon
    // inside the https value does no harm.
    std::size_t end = text.find_first_of(",}", text.find(':', start));
    if (!with) {
        if (text[end] == ',') return text.erase(start, end + 1 - start);
        // The last key: its comma comes before it.
        const std::size_t comma = text.rfind(',', start);
        // Cutting from the comma before privacy_url up to the brace leaves no trailing comma,
        // which would make the whole text invalid JSON and test the wrong failure.
        return text.erase(comma, end - comma);
    }
    return text.replace(start, end - start, "\"" + key + "\": " + with);
}
}  // namespace

TEST(PlatformSettingsFile, AGoodFileSetsEverything) {
    PlatformSettings s;
    std::string error;
    ASSERT_TRUE(engine::parse_platform_settings(kGood, "settings.json", s, error)) << error;
    EXPECT_EQ(s.store_host, "apps.example.com");
    EXPECT_EQ(s.developer_page_host, "dev.example.com");
    EXPECT_EQ(s.app_id, "com.example.bus");
    EXPECT_EQ(s.developer_name, "Bus Makers");
    EXPECT_EQ(s.developer_id, "77");
    EXPECT_EQ(s.privacy_url, "https://example.com/");
    EXPECT_EQ(s.opener, "xdg-open") << "the opener is never read from a file";
}

TEST(PlatformSettingsFile, BadFilesChangeNothingAndSayWhy) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "[settings.json] not valid JSON"},
        {"{\"store_host\": ", "[settings.json] not valid JSON"},
        {"[1, 2]", "[settings.json] expected a JSON object of settings"},
        {"\"store.example.org\"", "[settings.json] expected a JSON object of settings"},
    };
    for (const Case& c : cases) {
        PlatformSettings s;
        // A value that is neither in the input nor put there by a default shows both an overwrite
        // and a reset.
        s.app_id = "kept";
        std::string error;
        EXPECT_FALSE(engine::parse_platform_settings(c.text, "settings.json", s, error)) << c.text;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(s.app_id, "kept");
    }
}

TEST(PlatformSettingsFile, ABadKeyKeepsItsDefaultAndTheRestApplies) {
    struct Case {
        const char* key;
        const char* value;  // null: the key is left out
        const char* message;
    };
    // The doubled backslash in the developer_name row reaches the parser as a JSON escape, so the
    // newline appears only in the decoded value.
    const Case cases[] = {
        {"app_id", nullptr, "missing key 'app_id'"},
        {"privacy_url", nullptr, "missing key 'privacy_url'"},
        {"store_host", "42", "'store_host' must be a string"},
        {"store_host", "\"apps.example.com/store\"", "'store_host': a host name without path or query"},
        {"store_host", "\"bad host\"", "'store_host': not a usable host name"},
        {"developer_page_host", "\"\"", "'developer_page_host': not a usable host name"},
        {"developer_page_host", "\"user@dev.example.com\"", "'developer_page_host': not a usable host name"},
        {"app_id", "\"\"", "'app_id': empty"},
        {"developer_name", "\"Bus\\nMakers\"", "'developer_name': contains a control character"},
        {"developer_id", "null", "'developer_id' must be a string"},
        {"privacy_url", "\"javascript:alert(1)\"", "'privacy_url': not an http or https address"},
        {"privacy_url", "\"file:///etc/passwd\"", "'privacy_url': not an http or https address"},
    };
    const PlatformSettings defaults;
    for (const Case& c : cases) {
        PlatformSettings s;
        std::string error;
        const std::string text = good_with(c.key, c.value);
        EXPECT_FALSE(engine::parse_platform_settings(text, "settings.json", s, error)) << text;
        EXPECT_NE(error.find(std::string("[settings.json] ") + c.message), std::string::npos) << error;
        // Both sides are booleans: developer_id must be 77 in each row except the one that spoils
        // developer_id itself, where it must not be.
        EXPECT_EQ(s.developer_id == "77", std::string(c.key) != "developer_id") << "the good keys still apply";
        const std::string key = c.key;
        if (key == "app_id") {
            EXPECT_EQ(s.app_id, defaults.app_id);
        } else if (key == "store_host") {
            EXPECT_EQ(s.store_host, defaults.store_host);
        } else if (key == "privacy_url") {
            EXPECT_EQ(s.privacy_url, defaults.privacy_url);
        }
    }
}

TEST(PlatformSettingsFile, ReportsEveryProblemIncludingUnknownKeys) {
    PlatformSettings s;
    std::string error;
    // The misspelt appid counts twice, as an unknown key and as the missing app_id.
    const std::string text = R"({"store_host": "a.example.org", "opener": "/bin/sh", "appid": "x"})";
    EXPECT_FALSE(engine::parse_platform_settings(text, "settings.json", s, error));
    for (const char* part :
         {"missing key 'app_id'", "missing key 'developer_page_host'", "unknown key 'opener'", "unknown key 'appid'"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(s.store_host, "a.example.org");
    EXPECT_EQ(s.opener, "xdg-open");
}

TEST(PlatformSettingsFile, TheShippedFileIsCompleteAndItsLinksPass) {
    PlatformSettings s;
    std::string error;
    ASSERT_TRUE(engine::load_platform_settings(std::string(BUSGAME_CONTENT_DIR) + "/settings.json", s, error)) << error;
    for (const std::string& url :
         {engine::listing_url(s), engine::maker_page_url(s), engine::developer_page_url(s), engine::privacy_url(s)})
        EXPECT_TRUE(engine::check_link(url).ok) << url;
}

TEST(PlatformSettingsFile, AMissingFileIsReportedAndTheSettingsStay) {
    auto store = engine::Store::in_memory();
    engine::Runtime runtime(*store);
    engine::Platform& platform = engine::Platform::of(runtime);
    // A copy, so that it cannot follow a change that the failed load might make.
    const PlatformSettings before = platform.settings();
    // The log is shared by the whole process and may hold lines of earlier tests. The count proves
    // that this load wrote something before back() is read.
    const std::uint64_t from = engine::Log::total_written();
    EXPECT_FALSE(platform.load_settings("/nonexistent/settings.json"));
    EXPECT_EQ(platform.settings().app_id, before.app_id);
    ASSERT_GT(engine::Log::total_written(), from);
    EXPECT_EQ(engine::Log::lines().back().text, "PLATFORM: settings: [/nonexistent/settings.json] cannot be read");
    EXPECT_EQ(engine::Log::lines().back().level, engine::LogLevel::error);
}
