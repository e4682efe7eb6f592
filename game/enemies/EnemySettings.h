#pragma once

#include <string>

#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace Vexmoor {

// The settings asset of one enemy kind, and the identity of the kind: its id (compared ordinally
// ignoring case), the template its instances are copied from (the pools are keyed by it) and its
// radar icon. Each kind adds its tuning.
class EnemySettings : public engine::ScriptableAsset
{
public:
    ~EnemySettings() override;

    std::string id;
    engine::Ref<engine::Template> prefab;
    // Read by nothing.
    float pointsRange = 0.0f;
    engine::Ref<engine::Sprite> radarIcon;

    // Loads what the kind needs before its first spawn (its particle effects, ...).
    virtual void Preload() = 0;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    EnemySettings();
};

} // namespace Vexmoor
