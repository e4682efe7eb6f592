#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/services/legacy/SaveGame.h"

namespace Vexmoor::Data {
class GameData;
class PlayerSettings;
} // namespace Vexmoor::Data

namespace Vexmoor::Services {

// Imports a saved game of the older format into the current one: coins and rank, two settings, the
// owned weapons with their ammunition, attachments, gadgets, the audio volume and the collected
// achievement rewards. Skins, statistics, rentals, levels and the other settings are not carried over.
// Nothing in the game calls it; it is a tool for importing an old save.
class SaveFileConverter
{
public:
    // Reads the old text (missing keys keep their defaults, unknown keys are skipped). Throws
    // engine::JsonError naming what is wrong. The player settings give the wallet's ceiling, the rank
    // table and the weapon definitions, and must outlive the converter.
    SaveFileConverter(std::string_view data, const Data::PlayerSettings& playerSettings);

    // Writes the old progress into a copy of the game's root record and commits it when every step
    // has succeeded, then sets the three settings; a failure (the record's errors) leaves the game data
    // and the settings as they were. Ammunition goes only to owned weapons and kinds they list, capped at
    // the kind's maximum; attachments only to owned weapons, an attachment is fitted only when it was
    // also bought; the rank is at least 1.
    void Convert(Data::GameData& gameData) const;

    const Data::Legacy::SaveGame& saveGame() const { return m_saveGame; }

    // Calls action(keys[i], values[i]) for each pair, in order; lists of unequal length pair up to the
    // shorter one.
    template <class K, class V, class Action>
    static void EachDictionary(const std::vector<K>& keys, const std::vector<V>& values, Action&& action)
    {
        const std::size_t count = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < count; ++i)
            action(keys[i], values[i]);
    }

private:
    Data::Legacy::SaveGame m_saveGame;
    const Data::PlayerSettings* m_playerSettings;
};

} // namespace Vexmoor::Services
