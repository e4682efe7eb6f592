/*
 * Checks which folder the data goes to for several values of XDG_DATA_HOME, with HOME fixed.
 * Unset, empty and relative values fall back to the folder under HOME.
 */
#include "engine/runtime/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for the test's duration.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string, because the text getenv points to may change once setenv or
        // unsetenv is called.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Kept as a pointer, so the name must outlive this object; the test passes literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolderTest, DefaultFollowsXdgDataHomeThenTheHomeFolder)
{
    struct Case
    {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/vexmoor"},
        {nullptr, "/home/tester/.local/share/vexmoor"},
        {"", "/home/tester/.local/share/vexmoor"},
        {"relative/data", "/home/tester/.local/share/vexmoor"},
    };
    const ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "(unset)");
        // Restored at the end of each pass.
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.expected));
    }
}

} // namespace
} // namespace engine
