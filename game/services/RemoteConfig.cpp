/*
 * Turns a list of keyed default values into the map handed to the remote configuration service,
 * and looks up single entries for direct reads. Keys are checked twice: when the asset loads, with
 * the asset path and entry in the error, and again while the map is built, which covers lists
 * filled in code.
 */
#include "game/services/RemoteConfig.h"

#include <set>
#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "game/core/StringUtility.h"

namespace Vexmoor {

engine::RemoteConfigValues RemoteConfig::GetRemoteConfigData() const
{
    engine::RemoteConfigValues data;
    for (const RemoteValue& value : values) {
        if (data.contains(value.Key()))
            throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            value.Key());
        // An entry whose value gives no typed result is left out of the map.
        if (std::optional<engine::RemoteConfigValue> typed = value.Value()) data.emplace(value.Key(), *typed);
    }
    return data;
}

// A linear search in list order. The result points into `values`, so it must not be kept across a
// change to that vector.
const RemoteValue* RemoteConfig::Find(std::string_view key) const
{
    for (const RemoteValue& value : values)
        if (value.Key() == key) return &value;
    return nullptr;
}

void RemoteConfig::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "values", values);
}

void RemoteConfig::OnAfterLoad()
{
    std::set<std::string, std::less<>> keys;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Names the entry by its index, so a key repeated in the third entry is reported at
        // values[2].key.
        const std::string field = "values[" + std::to_string(i) + "].key";
        if (!StringUtility::IsValid(values[i].key))
            throw engine::ContentException(assetPath(), field, "a remote value needs a key");
        if (!keys.insert(values[i].key).second)
            throw engine::ContentException(assetPath(), field,
                                           "the key '" + values[i].key + "' is listed twice");
    }
}

} // namespace Vexmoor
