/*
 * Checks which folder is chosen for an application's data from XDG_DATA_HOME and HOME, and that it
 * is created. Both variables belong to the whole process, so the tests change them through guards
 * that put them back at the end of a scope, even when an assertion ends the test early.
 */
#include "engine/store/DataFolder.h"

#include "tests/engine/store/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace lumora {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may no longer be valid after the
        // setenv or unsetenv below.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A null value removes the variable while an empty one sets it to nothing. The cases below
        // need both states.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means that the variable did not exist before, so it is removed instead of
    // being set to an empty text.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept without copying the text, so the name must outlive the guard. The tests
    // pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, PicksAndCreatesTheXdgFolder) {
    TempFolder folder;
    const std::string home = (folder / "home").string();
    const std::string xdg = (folder / "xdg").string();
    struct Case {
        const char* xdgDataHome; // nullptr: unset
        std::filesystem::path expected;
    };
    // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty and relative values
    // all fall back to .local/share under HOME.
    const Case cases[] = {
        {xdg.c_str(), folder / "xdg" / "Lumora"},
        {nullptr, folder / "home" / ".local" / "share" / "Lumora"},
        {"", folder / "home" / ".local" / "share" / "Lumora"},
        {"relative/data", folder / "home" / ".local" / "share" / "Lumora"},
    };
    const ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        // Both trees are removed before each case, so the folder found below, parents included,
        // must have been created by this very call.
        std::filesystem::remove_all(folder / "home");
        std::filesystem::remove_all(folder / "xdg");
        const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultDataFolder("Lumora"), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST(DataFolder, RejectsNamesThatAreNotOneFolder) {
    // The name must be a single folder name. Separators and dot names would lead elsewhere, and
    // joining an absolute path such as "/etc" would replace the base folder altogether.
    for (const char* name : {"", ".", "..", "a/b", "/etc"}) {
        EXPECT_THROW(defaultDataFolder(name), std::invalid_argument) << '"' << name << '"';
    }
}

TEST(DataFolder, FailsWithoutHomeOrXdg) {
    // With both variables gone there is no base folder to build on, which is a runtime error and
    // not a bad argument: the name itself is valid.
    const ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
    const ScopedEnv homeEnv("HOME", nullptr);
    EXPECT_THROW(defaultDataFolder("Lumora"), std::runtime_error);
}

} // namespace
} // namespace lumora
