/*
 * Checks which folder the store picks for its save file from XDG_DATA_HOME and HOME. Each table
 * row puts both variables in a known state through guards, asks for the folder and compares it,
 * and the guards then put the old environment back. An absolute XDG_DATA_HOME wins; an unset,
 * empty or relative one falls back to .local/share under HOME.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

// Sets or unsets one environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string because a later setenv or unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; the string literals used below
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

struct DirCase {
    const char* name;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::string expected;
};

TEST(DefaultSaveDir, FollowsXdgDataHomeThenHome) {
    const std::vector<DirCase> table = {
        {"xdg_absolute", "/data/me", "/home/me", "/data/me/busgame"},
        {"xdg_trailing_slash", "/data/me/", "/home/me", "/data/me/busgame"},
        {"xdg_unset", std::nullopt, "/home/me", "/home/me/.local/share/busgame"},
        {"xdg_empty", "", "/home/me", "/home/me/.local/share/busgame"},
        {"xdg_relative", "data/me", "/home/me", "/home/me/.local/share/busgame"},
        {"xdg_wins_over_home", "/x", "/y", "/x/busgame"},
    };
    for (const auto& row : table) {
        // Both guards end with each iteration, so no row sees the variables of the row before it.
        EnvGuard xdg("XDG_DATA_HOME", row.xdg_data_home);
        EnvGuard home("HOME", row.home);
        EXPECT_EQ(engine::default_save_dir(), row.expected) << row.name;
    }
}

}  // namespace
