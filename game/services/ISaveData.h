#pragma once

#include <string>
#include <string_view>

#include "game/core/TimeSpan.h"

namespace Vexmoor::Services {

// What the save services need of savable data. The pipeline knows nothing else of the saved game.
class ISaveData
{
public:
    virtual ~ISaveData() = default;

    // Whether a snapshot should be taken now (the pipeline passes an empty text).
    virtual bool SaveRequiredUpdate(std::string_view buffer) = 0;
    // Whether saved data has been loaded into the object.
    virtual bool IsLoaded() const = 0;
    // The saved game as text.
    virtual std::string GetSaveData() = 0;
    // Replaces the data with the given text; throws when the text cannot be read (nothing changes).
    virtual void LoadSaveData(std::string_view buffer) = 0;
    // The total played time.
    virtual TimeSpan GetPlayedTime() const = 0;
};

} // namespace Vexmoor::Services
