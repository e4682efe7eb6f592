/*
 * Scores hits on a practice figure and turns it into a loose physics body when its health runs
 * out. The health and the zones belong to the parent MovableBoard, so no hit count is kept here:
 * ApplyDamage lowers the board's health and, once it is gone, calls KnockOff, which releases the
 * body and tells the board. A figure without a board counts as dead and ignores hits.
 */
#include "game/level/ZombieBoard.h"

#include "engine/scene/Transform.h"
#include "game/core/IDamage.h"
#include "game/level/PracticeScore.h"
#include "game/weapons/Weapon.h"
#include "game/world/MovableBoard.h"

namespace Vexmoor {

ZombieBoard::ZombieBoard() = default;
ZombieBoard::~ZombieBoard() = default;

void ZombieBoard::OnCreate()
{
    Script::OnCreate();
    m_movableBoard = GetComponentInParent<MovableBoard>(true);
    m_meshCollider = GetComponent<engine::MeshCollider>();
    m_boxCollider = GetComponent<engine::BoxCollider>();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    // A kinematic body is not moved by forces, so the figure stays put until KnockOff releases it.
    if (engine::Rigidbody* body = m_rigidBody.get()) body->SetIsKinematic(true);
}

bool ZombieBoard::IsDead() const
{
    const MovableBoard* board = m_movableBoard.get();
    return board == nullptr || board->healthBoard <= 0;
}

void ZombieBoard::ApplyDamage(const IDamage& damage)
{
    MovableBoard* board = m_movableBoard.get();
    if (board == nullptr || board->healthBoard <= 0) return;
    const engine::Vector3 hit = damage.GetPositon();
    const engine::Vector3 local = transform()->InverseTransformPoint(hit);
    bool inZone = false;
    for (const MovableBoard::Points& zone : board->pointDistances) {
        // A hit exactly on the edge counts: a zone with distance 0.2 takes a hit 0.2 from its
        // centre and skips one at 0.25. The loop does not stop at the first match, so overlapping
        // zones each score.
        if (zone.distance < engine::Vector3::Distance(local, zone.position)) continue;
        inZone = true;
        PracticeScore::ShowPoints(hit, damage.GetDirection(), zone.points);
        PracticeScore::AddPoints(zone.points);
        if (zone.isHead) {
            board->healthBoard = 0;
            PracticeScore::AddSpecialPoints(1);
        } else {
            // If a head zone has already set the health to 0, an overlapping zone brings it to -1,
            // which is why the tests use <= 0.
            --board->healthBoard;
        }
    }
    if (!inZone) {
        --board->healthBoard;
        PracticeScore::ShowPoints(hit, damage.GetDirection(), board->boardDefaultPoints);
        PracticeScore::AddPoints(board->boardDefaultPoints);
    }
    if (board->healthBoard <= 0) KnockOff(damage);
}

void ZombieBoard::KnockOff(const IDamage& damage)
{
    if (engine::MeshCollider* mesh = m_meshCollider.get()) mesh->SetEnabled(false);
    if (engine::BoxCollider* box = m_boxCollider.get()) {
        box->SetEnabled(true);
        box->SetIsTrigger(true);
    }
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        // This must come before AddForce, since a kinematic body would not respond to the push.
        body->SetIsKinematic(false);
        // The push of the blow that felled it, as that blow's own force on this dead figure (for a
        // shot, its bullet's force): only a weapon's blow pushes.
        if (dynamic_cast<const Weapons::Weapon*>(damage.GetAggressor()) != nullptr) {
            const float force = damage.GetForce(*this).amount;
            body->AddForce(-damage.GetDirection() * force, engine::ForceMode::Impulse);
        }
    }
    if (MovableBoard* board = m_movableBoard.get()) board->DestroyTarget();
}

// Does not pass through KnockOff: the body is held kinematic, gets no push, and DestroyTarget is
// not called.
void ZombieBoard::Kill()
{
    OnDead.Invoke(*this);
    if (MovableBoard* board = m_movableBoard.get()) board->healthBoard = 0;
    if (engine::Rigidbody* body = m_rigidBody.get()) body->SetIsKinematic(true);
    if (engine::BoxCollider* box = m_boxCollider.get()) box->SetIsTrigger(true);
}

} // namespace Vexmoor
