#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"
#include "game/world/Parachute.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Hands a parachute's load (m_target, a supply crate) over to the world. The load's parent and local
// placement are remembered when the parachute is created. When a landed parachute dissolves (deactivates)
// with its load still active, the load is detached and stays in the world where it stands; a parachute put
// away before it landed (parked in its pool as it is made, or taken away mid-fall) keeps its load, which goes
// with it. Each new life of the parachute puts the load back under its parent, at its remembered placement,
// active again (a crate that opened and went in a former life comes back closed).
class ParachuteRelease final : public Script
{
public:
    using RequiredComponents = engine::Requires<Parachute>;

    ParachuteRelease();
    ~ParachuteRelease() override;

    engine::Transform* Target() const { return m_target.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Ref<Parachute> m_parachute;
    engine::Ref<engine::Transform> m_target;
    engine::Ref<engine::Transform> m_parent;
    engine::Vector3 m_position;
    engine::Quaternion m_rotation = engine::Quaternion::identity();
    engine::Vector3 m_scale = engine::Vector3::one();
};

} // namespace Vexmoor
