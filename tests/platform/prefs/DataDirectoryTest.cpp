/*
 * Checks which folder DataDirectory::Default picks from XDG_DATA_HOME and HOME. Each table row
 * sets both variables through ScopedEnv, asks for the folder, and puts the old values back when
 * the loop body ends. The environment belongs to the whole process, so nothing else may depend on
 * these variables meanwhile.
 */
#include "platform/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sb {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // Copies the old value before changing anything, as setenv may invalidate the pointer from
    // getenv. A null value clears the variable, while "" sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty when the variable was not set, which differs from being set to "".
    std::optional<std::string> old_;
};

TEST(DataDirectory, DefaultFollowsTheXdgRules) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/data", "/home/p", "/data/skybeat"},
        {"unset XDG_DATA_HOME falls back to HOME", nullptr, "/home/p", "/home/p/.local/share/skybeat"},
        {"empty XDG_DATA_HOME is unset", "", "/home/p", "/home/p/.local/share/skybeat"},
        {"relative XDG_DATA_HOME is ignored", "rel/data", "/home/p", "/home/p/.local/share/skybeat"},
        {"nothing usable", nullptr, "relative-home", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const auto dir = DataDirectory::Default();
        // Stops before the comparison if just one side has a value; rows expecting no folder end
        // here.
        ASSERT_EQ(dir.has_value(), c.expected.has_value());
        if (dir) {
            EXPECT_EQ(dir->string(), *c.expected);
        }
    }
}

}  // namespace
}  // namespace sb
