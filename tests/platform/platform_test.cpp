#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/core/CoreFixture.h"

using engine::LinkResult;
using engine::Platform;

namespace {
class PlatformTest : public coretest::CoreTest {
protected:
    Platform& platform() { return Platform::of(*runtime); }
    void SetUp() override {
        CoreTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log_from_ = engine::Log::total_written();
    }
    void TearDown() override {
        platform().wait_for_openers();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        CoreTest::TearDown();
    }

    // An opener that writes each argument on a line of its own, then the
    // descriptors it was given.
    void recording_opener() {
        const std::string script = dir_ + "/opener.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_ << "/argv'\n"
                              << "ls /proc/$$/fd > '" << dir_ << "/fds'\n";
        chmod(script.c_str(), 0755);
        engine::PlatformSettings s = platform().settings();
        s.opener = script;
        platform().set_settings(s);
        platform().set_headless(false);
    }
    std::vector<std::string> lines_of(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<std::string> new_log() const {
        std::vector<std::string> out;
        const auto& lines = engine::Log::lines();
        const std::uint64_t first = engine::Log::total_written() - lines.size();
        for (std::uint64_t i = log_from_ > first ? log_from_ - first : 0; i < lines.size(); ++i)
            out.push_back(lines[static_cast<std::size_t>(i)].text);
        return out;
    }

    std::string dir_;
    std::uint64_t log_from_ = 0;
};
}  // namespace

TEST_F(PlatformTest, HeadlessLinksAreLoggedNotOpened) {
    recording_opener();
    platform().set_headless(true);
    EXPECT_EQ(platform().open_link("https://store.example.org/store/apps/details?id=x"), LinkResult::logged);
    EXPECT_EQ(new_log(),
              (std::vector<std::string>{"PLATFORM: open link https://store.example.org/store/apps/details?id=x"}));
    platform().wait_for_openers();
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/argv")) << "nothing was started";
}

TEST_F(PlatformTest, RefusedLinksAreLoggedAndNeverHandedOn) {
    recording_opener();
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "https://example.org/a b\n"}) {
        EXPECT_EQ(platform().open_link(url), LinkResult::rejected) << url;
    }
    platform().wait_for_openers();
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/argv"));
    const auto log = new_log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "PLATFORM: link refused (not an http or https address): 'file:///etc/passwd'");
    EXPECT_EQ(log[3], "PLATFORM: link refused (blank, control or unsafe character): 'https://example.org/a b\\x0A'");
}

TEST_F(PlatformTest, TheOpenerGetsTheAddressAsOneUntouchedArgument) {
    recording_opener();
    // Everything a shell would act on, in an address that is allowed.
    const std::string url = "https://example.org/a;touch${IFS}pwned?x=$(touch%20pwned)&y='q'|";
    const std::string tame = "https://example.org/a;touch$IFS'pwned'?x=$(id)&y='q'";
    ASSERT_EQ(platform().open_link(tame), LinkResult::opened);
    platform().wait_for_openers();
    EXPECT_EQ(lines_of("argv"), (std::vector<std::string>{tame}));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/pwned"));
    EXPECT_EQ(platform().open_link(url), LinkResult::rejected) << "braces and bars are not address characters";
}

TEST_F(PlatformTest, TheOpenerInheritsNoOpenFiles) {
    recording_opener();
    // A descriptor without close-on-exec, as a careless library might leave one.
    const int fd = ::open((dir_ + "/secret").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 57), 57);
    ASSERT_EQ(platform().open_link("https://example.org/"), LinkResult::opened);
    platform().wait_for_openers();
    ::close(57);
    ::close(fd);
    const auto fds = lines_of("fds");
    ASSERT_FALSE(fds.empty());
    EXPECT_EQ(std::find(fds.begin(), fds.end(), "57"), fds.end());
    EXPECT_EQ(std::find(fds.begin(), fds.end(), std::to_string(fd)), fds.end());
    EXPECT_EQ(platform().running_openers(), 0u) << "finished openers are collected";
}

TEST_F(PlatformTest, AnOpenerThatCannotStartIsReported) {
    engine::PlatformSettings s = platform().settings();
    s.opener = dir_ + "/no-such-opener";
    platform().set_settings(s);
    platform().set_headless(false);
    EXPECT_EQ(platform().open_link("https://example.org/"), LinkResult::failed);
    const auto log = new_log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("PLATFORM: cannot open link https://example.org/: cannot start '", 0), 0u) << log.back();
}

TEST_F(PlatformTest, QuitAsksItsOwnRuntime) {
    auto other_store = engine::Store::in_memory();
    engine::Runtime other(*other_store);
    EXPECT_FALSE(runtime->quit_requested());
    platform().request_quit();
    EXPECT_TRUE(runtime->quit_requested());
    EXPECT_FALSE(other.quit_requested()) << "the runtime made later is not the one asked";
}

TEST_F(PlatformTest, VibrationIsLoggedHeadlessAndRumblesOtherwise) {
    int rumbles = 0;
    platform().set_vibrate_hook([&] { ++rumbles; });
    platform().vibrate();
    EXPECT_EQ(rumbles, 0);
    EXPECT_EQ(new_log(), (std::vector<std::string>{"PLATFORM: vibrate"}));
    platform().set_headless(false);
    platform().vibrate();
    EXPECT_EQ(rumbles, 1);
    EXPECT_EQ(new_log().size(), 1u) << "a real rumble is not logged";
    platform().set_vibrate_hook({});
    platform().vibrate();
    EXPECT_EQ(new_log().size(), 2u) << "no rumble to use: logged instead";
}
