#include "game/services/local/PlayerPrefSaveGames.h"

#include "engine/storage/IOError.h"
#include "engine/storage/PreferencesSystem.h"

namespace Vexmoor::Services::Local {

namespace {
// More slots set aside than this means something else is wrong: stop looking for a free name.
constexpr int MAX_ASIDE_COPIES = 1000;
} // namespace

std::string PlayerPrefSaveGames::GetSave(const std::string& fileName)
{
    return engine::Preferences::GetString(fileName);
}

void PlayerPrefSaveGames::SetSave(const std::string& fileName, const std::string& data)
{
    engine::Preferences::SetString(fileName, data);
    // The store keeps the text in memory when its file cannot be written; the write still failed.
    if (!engine::Preferences::Save())
        throw engine::IOError("the preference copy of save slot " + fileName +
                                  " is not stored: " + engine::Preferences::SaveFailure(),
                              {});
}

bool PlayerPrefSaveGames::CanReadSave(const std::string& fileName)
{
    return engine::Preferences::HasKey(fileName);
}

std::string PlayerPrefSaveGames::MoveAside(const std::string& fileName)
{
    if (!engine::Preferences::HasKey(fileName)) return {};
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        const std::string aside = fileName + "-unreadable-" + std::to_string(n);
        if (engine::Preferences::HasKey(aside)) continue;
        engine::Preferences::SetString(aside, engine::Preferences::GetString(fileName));
        engine::Preferences::DeleteKey(fileName);
        engine::Preferences::Save();
        return aside;
    }
    throw engine::IOError("no free preference key to keep the unreadable save slot " + fileName + " aside",
                          {});
}

void PlayerPrefSaveGames::RemoveSave(const std::string& fileName)
{
    if (!engine::Preferences::HasKey(fileName)) return;
    engine::Preferences::DeleteKey(fileName);
    engine::Preferences::Save();
}

} // namespace Vexmoor::Services::Local
