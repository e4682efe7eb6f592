#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"

namespace Vexmoor {

class MovableBoard;

// The zombie-shaped figure on a moving practice board (MovableBoard, among its parents), which holds
// its zones (spheres in the figure's local space), its default points and its health in hits. A hit
// scores every zone it lands in (each with its damage number): a head zone fells the figure at once and
// counts a special point, any other zone costs a health point; a hit in no zone scores the board's
// default points and costs a health point. When the health is gone the figure is knocked off as a
// physics body (no longer kinematic, its mesh collider off, its box collider on as a trigger), pushed
// back against the blow by the hit's own force when a weapon dealt it (no push otherwise), and the
// board's run ends. Hits on a fallen figure are ignored. Solid; never critical, not penetrable.
class ZombieBoard : public Script, public virtual IAttackable
{
public:
    ZombieBoard();
    ~ZombieBoard() override;

    void ApplyDamage(const IDamage& damage) override;
    // Raises OnDead with itself, empties the board's health, makes the body kinematic and the box
    // collider a trigger.
    void Kill() override;
    bool IsDead() const override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }

    MovableBoard* Board() const { return m_movableBoard.get(); }

protected:
    // Finds its board among its parents, its colliders and body, and makes the body kinematic.
    void OnCreate() override;

private:
    void KnockOff(const IDamage& damage);

    engine::Ref<MovableBoard> m_movableBoard;
    engine::Ref<engine::MeshCollider> m_meshCollider;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    engine::Ref<engine::Rigidbody> m_rigidBody;
};

} // namespace Vexmoor
