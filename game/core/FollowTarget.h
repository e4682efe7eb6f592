#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/core/TargetScript.h"

namespace Vexmoor {

// Keeps its object glued to the target transform with a fixed offset: every late frame it takes the
// pose `OffsetPosition` / `OffsetRotation` relative to the target and the target's world scale.
// Without a live target it leaves its object where it is.
class FollowTarget final : public TargetScript<engine::Transform>
{
public:
    FollowTarget();
    ~FollowTarget() override;

    // Stores the world pose relative to the target; does nothing without a target.
    void SetLocalPositionAndRotation(const engine::Vector3& position, const engine::Quaternion& rotation);

    // In the target's local space.
    const engine::Vector3& OffsetPosition() const { return m_offsetPosition; }
    void SetOffsetPosition(const engine::Vector3& offset) { m_offsetPosition = offset; }
    // Relative to the target's world rotation.
    const engine::Quaternion& OffsetRotation() const { return m_offsetRotation; }
    void SetOffsetRotation(const engine::Quaternion& offset) { m_offsetRotation = offset; }

    // A follower never follows its own object by default.
    void OnEditorReset() override {}

    void OnStart() override;
    void OnLateFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Transform* m_transform = nullptr;
    engine::Vector3 m_offsetPosition;
    engine::Quaternion m_offsetRotation{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Vexmoor
