#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A ladder that drops when told to (Drop, bound to a scene event): its animator's trigger "drop".
class Ladder final : public Script
{
public:
    static constexpr std::int32_t DROP_ID = engine::StringToHash("drop");

    void Drop();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Animator> m_animator;
};

} // namespace Vexmoor
