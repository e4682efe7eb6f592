#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"

namespace Vexmoor {

// One pooled particle effect: its variants (particle-system templates, one played at random per
// spawn) and how many copies of each the particle manager makes when the effect is loaded. Loading
// refuses a negative count and an empty variant (a content error naming the asset and the field).
class ParticleSettings : public engine::ScriptableAsset
{
public:
    static constexpr int DEFAULT_INSTANCE_COUNT = 6;

    int instanceCount = DEFAULT_INSTANCE_COUNT;
    std::vector<engine::Ref<engine::Template>> particleSystem;

    void OnAfterLoad() override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
