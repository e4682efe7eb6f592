#pragma once

#include <string_view>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/services/RemoteConfigService.h"
#include "game/services/RemoteValue.h"

namespace Vexmoor {

// The defaults of the remote configuration, one entry per key: what the service answers until a fetch
// has been activated, and what the game reads when the service cannot answer (see ServicesManager's
// remote getters). Keys are unique: a duplicate is a content error when the asset loads.
class RemoteConfig : public engine::ScriptableAsset
{
public:
    std::vector<RemoteValue> values;

    // Every entry's key and value, to hand to the service. Throws engine::ArgumentException naming the
    // key when two entries share one (an asset made in code; a loaded asset has none).
    engine::RemoteConfigValues GetRemoteConfigData() const;
    // The entry of the key, or null.
    const RemoteValue* Find(std::string_view key) const;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Refuses two entries with one key, and an entry without a key, naming the entry.
    void OnAfterLoad() override;
};

} // namespace Vexmoor
