#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "game/core/Script.h"
#include "game/weapons/IWeaponFX.h"

namespace Vexmoor::Weapons {

class Weapon;

// The muzzle-flash light, made by the gun core once per muzzle-light point and ammunition kind from
// the bullet's muzzleLight template; the light is the first among the object and its children (none:
// the effect keeps its state and lights nothing). It is dark whenever its object is shown again.
//
// Emit lights it for m_emitDurtaion seconds (a new Emit starts them again); Play lights it and
// inverts it every m_emitDurtaion seconds until Stop, which darkens it. Executable while its object
// is active in the scene and both its double and suppressed flags match the weapon's current form.
class WeaponMuzzleLight : public Script, public IWeaponFX
{
public:
    static constexpr float DEFAULT_EMIT_DURATION = 0.5f;

    enum class Status : std::int32_t
    {
        None = 0,
        Emit = 1,
        Loop = 2,
    };

    void Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon) override;
    void Emit() override;
    void Play() override;
    void Stop() override;
    bool IsExecutable() const override;

    Status status() const { return m_status; }
    engine::Light* light() const { return m_light.get(); }
    // The light exists and is on.
    bool IsLit() const;
    float EmitDuration() const { return m_emitDurtaion; }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    void SetLight(bool on);

    float m_emitDurtaion = DEFAULT_EMIT_DURATION;
    engine::Ref<engine::Light> m_light;
    Status m_status = Status::None;
    engine::Ref<Weapon> m_weapon;
    engine::Ref<engine::GameObject> m_object;
    bool m_isDoubleWeapon = false;
    bool m_isSuppressedWeapon = false;
    float m_time = 0.0f;
};

} // namespace Vexmoor::Weapons
