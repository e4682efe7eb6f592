#pragma once

#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/Throwable.h"

namespace Vexmoor::Weapons {

class C4Bomb;

// The C4: throws a charge (C4Bomb) and sets it off later on command. Each scene makes one charge per
// ammunition kind (the kind's bulletPrefab), so at most one charge of a kind is out at a time; the charges
// owned are the saved count, and one is spent when a charge goes off, not when it is thrown.
//
// The player's C4 control takes the weapon (raising it with a charge in hand starts the wind-up, from
// which the throw's power counts), its release throws (ReleaseShoot: the throw animation, whose drop state
// or clip event ExecuteRealThrow sends the charge off), and a press with the charge out detonates (Shoot:
// the detonation animation, whose clip event Detonate sets the charge off and ReloadBomb puts the next one
// in hand while any is left).
//
// Only an active charge explodes. A charge out that gunfire or an explosion sets off ends the weapon's
// charge out as a detonation does: it is no longer fired and one charge is spent; the next detonation
// finds nothing to set off.
class C4 final : public Throwable
{
public:
    static constexpr std::size_t BOMB_CAPACITY = 6;

    C4();
    ~C4() override;

    // A charge has been thrown and has not gone off yet.
    bool fired = false;

    void Initialize() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    void Rise() override;
    // Throws the charge in hand (the throw animation).
    void ReleaseShoot() override;
    // With no charge in hand: the detonation animation.
    void Shoot() override;
    // The HUD's detonation button: detonates without a charge in hand, else winds up when none is out.
    void ShootHudButton();
    // Puts the charge of the current kind in hand while the saved count allows and the charge exists (also
    // the clip event); the throw's power counts from then.
    void ReloadBomb();
    // The charge in hand leaves (the drop state or the clip event).
    void ExecuteRealThrow();
    // Sets the current kind's charge off, when it is out (the clip event).
    void Detonate();
    void SetReadyToThrow() { m_readyToThrow = true; }
    void SetReadyToDetonate() { m_readyToDetonate = true; }

    bool IsThrowing() const override { return false; }
    // Not supported: throw engine::NotSupportedException.
    void StartThrow() override;
    void EndThrow() override;

    bool IsBombInHand() const { return m_bombInHand; }
    bool IsReadyToThrow() const { return m_readyToThrow; }
    bool IsReadyToDetonate() const { return m_readyToDetonate; }
    float PowerTime() const { return m_powerTime; }
    // The charge of the kind (null before the first reset or once destroyed).
    C4Bomb* Bomb(BulletType type) const;
    // The charge of the current ammunition kind.
    C4Bomb* CurrentBomb();

protected:
    void OnDestroyed() override;

private:
    struct Charge
    {
        engine::Ref<C4Bomb> bomb;
        engine::EventToken gone;
    };

    BulletType CurrentType();
    int Charges();
    // "StartThrow" fired; the power counts from now.
    void StartWindUp();
    void SetBombInHand(bool inHand);
    void OnBombExploded(BulletType type);
    void Forget(Charge& charge);

    std::unordered_map<BulletType, Charge> m_c4Bombs;
    bool m_bombInHand = false;
    float m_powerTime = 0.0f;
    bool m_readyToThrow = false;
    bool m_readyToDetonate = false;
};

} // namespace Vexmoor::Weapons
