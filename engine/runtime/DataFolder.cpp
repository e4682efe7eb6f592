/*
 * Works out the per-user data path from XDG_DATA_HOME, then HOME, then the password database,
 * taking only absolute paths.
 */
#include "engine/runtime/DataFolder.h"

#include "engine/core/Exceptions.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* FOLDER_NAME = "vexmoor";
// Room for one password-database entry (getpwuid_r).
constexpr std::size_t PASSWD_BUFFER_SIZE = 16384;

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> buffer(PASSWD_BUFFER_SIZE);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // tested. The strings in entry point into buffer, so pw_dir must become a path before buffer
    // goes out of scope, as the return does.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    throw InvalidOperationException(
        "cannot find the data folder: XDG_DATA_HOME and HOME are unset and the user has no home folder");
}

} // namespace

std::filesystem::path DataFolder::Default()
{
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / FOLDER_NAME;
    }
    return HomeFolder() / ".local" / "share" / FOLDER_NAME;
}

} // namespace engine
